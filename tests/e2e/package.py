"""The Debian package, as `make package` makes it: its Maintainer is the project's, at the domain
of the AppStream metainfo; its description tells of opening, following and exporting; it holds
the copyright file in Debian's machine-readable format, and the program.

Usage: package.py BUILD_DIR CPACK
"""

import os
import sys
import xml.etree.ElementTree as ElementTree
from urllib.parse import urlparse

from harness import check, run_in_scratch
from installed import APP_ID, check_copyright, run_tool

METAINFO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging",
                        APP_ID + ".metainfo.xml")


def project_domain():
    """The domain of the URLs the metainfo gives."""
    component = ElementTree.parse(METAINFO).getroot()
    hosts = {urlparse(e.text.strip()).hostname for e in component.iter() if e.text and
             e.text.strip().startswith("https://")}
    check(len(hosts) == 1, "the metainfo names %s" % hosts)
    return hosts.pop()


def check_package(work, build_dir, cpack):
    run_tool(cpack, "-G", "DEB", "-B", work,
             "--config", os.path.join(build_dir, "CPackConfig.cmake"))
    debs = [f for f in os.listdir(work) if f.endswith(".deb")]
    check(len(debs) == 1, "cpack made %s" % debs)
    deb = os.path.join(work, debs[0])

    maintainer, _ = run_tool("dpkg-deb", "--field", deb, "Maintainer")
    maintainer = maintainer.strip()
    check(maintainer.startswith("plotix developers <") and
          maintainer.endswith("@" + project_domain() + ">"), "Maintainer: " + maintainer)
    description, _ = run_tool("dpkg-deb", "--field", deb, "Description")
    for word in ("open", "follow", "export"):
        check(word in description.lower(), "the description never says %r" % word)

    tree = os.path.join(work, "tree")
    run_tool("dpkg-deb", "--extract", deb, tree)
    check(os.access(os.path.join(tree, "usr/bin/plotix"), os.X_OK), "no program")
    check_copyright(os.path.join(tree, "usr/share/doc/plotix/copyright"))


if __name__ == "__main__":
    sys.exit(run_in_scratch("BUILD_DIR CPACK", "plotix-package-", check_package))
