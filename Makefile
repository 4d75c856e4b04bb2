# The two set-up commands of the README, `make run` and `make test`, and the others it names.
# Each installs (or names) the Debian packages of its own kind of work: tools/deps.sh.
FILE ?= examples/oscillator.txt
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 600

.PHONY: run install package build build-test test test-release bench fuzz clean

# The Release tree. It builds the tests too when their tools are installed, but the program's
# commands build only the program's targets.
RELEASE = cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The program and what installing it takes besides: its icons and manual page.
DESKTOP_TARGETS = plotix plotix_desktop_files

run:
	@tools/deps.sh run
	@$(RELEASE)
	@cmake --build build/release -j $(JOBS) --target plotix
	@tools/run.sh build/release/src/app/plotix "$(FILE)" build/release/plotix-screenshot.png

install:
	@tools/deps.sh install
	@$(RELEASE)
	@cmake --build build/release -j $(JOBS) --target $(DESKTOP_TARGETS)
	@cmake --install build/release --prefix "$(PREFIX)"

package:
	@tools/deps.sh package
	@$(RELEASE)
	@cmake --build build/release -j $(JOBS) --target $(DESKTOP_TARGETS)
	@cd build/release && cpack -G DEB

# Everything in Release, the tests included.
build:
	@tools/deps.sh test
	@$(RELEASE) -DPLOTIX_TESTS=ON
	@cmake --build build/release -j $(JOBS)

build-test:
	@tools/deps.sh test
	@cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPLOTIX_SANITIZE=ON \
		-DPLOTIX_TESTS=ON >/dev/null
	@cmake --build build/test -j $(JOBS)

test: build-test
	@cd build/test && ctest --output-on-failure -j $(JOBS)

# The same suite on the optimised build, where the code runs several times faster than under the
# sanitizers: a test that leans on timing fails here first. Not part of `make test`.
test-release: build
	@cd build/release && ctest --output-on-failure -j $(JOBS)

bench:
	@tools/deps.sh bench
	@$(RELEASE) -DPLOTIX_TESTS=ON
	@cmake --build build/release --target benchmarks -j $(JOBS)

# Every fuzz target on every core, FUZZ_SECONDS in all, each from the seeds run_fuzz.sh names.
fuzz:
	@tools/deps.sh test
	@tests/data/run_fuzz.sh build/fuzz $(FUZZ_SECONDS) $(shell nproc)

clean:
	rm -rf build
