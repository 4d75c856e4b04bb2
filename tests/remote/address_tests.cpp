// Table addresses are read strictly, and the user name and password come only from the caller
// or the environment.
#include <gtest/gtest.h>

#include <cstdlib>

#include "remote/Credentials.h"
#include "remote/TableAddress.h"

namespace {

TEST(TableAddress, AddressesReadIntoTheirParts) {
    struct TCase {
        const char* Text;
        bool Tls;
        const char* Host;
        int Port;
        const char* Database;
        const char* Table;
        const char* Time;
        std::vector<std::string> Columns;
    };
    const TCase cases[] = {
        {"clickhouse://db.example:9123/lab.bench?time=t&columns=x,v",
         false,
         "db.example",
         9123,
         "lab",
         "bench",
         "t",
         {"x", "v"}},
        {"clickhouse://10.0.0.7/lab.bench", false, "10.0.0.7", 8123, "lab", "bench", "", {}},
        {"https://secure.example/lab.bench?columns=v",
         true,
         "secure.example",
         8443,
         "lab",
         "bench",
         "",
         {"v"}},
        {"clickhouse://[::1]:8124/a.b?time=t", false, "::1", 8124, "a", "b", "t", {}},
        // The first dot splits; encoded bytes are names' own, delimiters included.
        {"clickhouse://h/a.b.c?time=t%20i%60me&columns=x%2Cy,%3B%27z",
         false,
         "h",
         8123,
         "a",
         "b.c",
         "t i`me",
         {"x,y", ";'z"}},
        {"clickhouse://h/d%2Eb.t%25", false, "h", 8123, "d.b", "t%", "", {}},
        {"clickhouse://h/caf\xc3\xa9.mesures?columns=d\xc3\xa9"
         "bit",
         false,
         "h",
         8123,
         "caf\xc3\xa9",
         "mesures",
         "",
         {"d\xc3\xa9"
          "bit"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TTableAddress a;
        QString error;
        ASSERT_TRUE(ParseTableAddress(c.Text, a, error)) << error.toStdString();
        EXPECT_EQ(a.Server.Tls, c.Tls);
        EXPECT_EQ(a.Server.Host, c.Host);
        EXPECT_EQ(a.Server.Port, c.Port);
        EXPECT_EQ(a.Database, c.Database);
        EXPECT_EQ(a.Table, c.Table);
        EXPECT_EQ(a.TimeColumn, c.Time);
        EXPECT_EQ(a.Columns, c.Columns);
        EXPECT_TRUE(IsTableAddress(c.Text));
    }
    TTableAddress a;
    QString error;
    ASSERT_TRUE(ParseTableAddress("clickhouse://h/d%2Eb.t%00", a, error));
    EXPECT_EQ(a.Table, std::string("t\0", 2)) << "a name keeps a NUL byte";
    EXPECT_EQ(TableName(a), QStringLiteral("d.b.t") + QChar(0));
}

TEST(TableAddress, MalformedAddressesAreRefusedWithoutRepeatingThem) {
    const char* const cases[] = {
        "http://h/a.b",
        "clickhouse:/h/a.b",
        "clickhouse://user:s3cr3t@h/a.b",
        "https://s3cr3t@h:8443/a.b?time=t",
        "clickhouse://h",
        "clickhouse:///a.b",
        "clickhouse://h:0/a.b",
        "clickhouse://h:65536/a.b",
        "clickhouse://h:+80/a.b",
        "clickhouse://h:80x/a.b",
        "clickhouse://h:/a.b",
        "clickhouse://h;x/a.b",
        "clickhouse://[::1/a.b",
        "clickhouse://[zz]/a.b",
        "clickhouse://h/ab",
        "clickhouse://h/.b",
        "clickhouse://h/a.",
        "clickhouse://h/a/b.c",
        "clickhouse://h/a.b#frag",
        "clickhouse://h/a.b?table=c",
        "clickhouse://h/a.b?time",
        "clickhouse://h/a.b?time=t&time=u",
        "clickhouse://h/a.b?columns=x&columns=y",
        "clickhouse://h/a.b?columns=x,,y",
        "clickhouse://h/a.b?columns=",
        "clickhouse://h/a.b?time=a b",
        "clickhouse://h/a.b?time=t\n",
        "clickhouse://h/a.b?time=%4",
        "clickhouse://h/a.b?time=%G0",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TTableAddress a;
        a.Table = "unchanged";
        QString error;
        EXPECT_FALSE(ParseTableAddress(text, a, error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Adresse de table incorrecte : ")));
        EXPECT_FALSE(error.contains(QStringLiteral("s3cr3t")));
        EXPECT_EQ(a.Table, "unchanged");
    }
}

TEST(TableAddress, CredentialsGivenWinOverTheEnvironment) {
    setenv("PLOTIX_CLICKHOUSE_USER", "env-user", 1);
    setenv("PLOTIX_CLICKHOUSE_PASSWORD", "env-password", 1);
    const TCredentials fromEnvironment = ResolveCredentials({}, {});
    EXPECT_EQ(fromEnvironment.User, "env-user");
    EXPECT_EQ(fromEnvironment.Password, "env-password");
    const TCredentials given = ResolveCredentials("given", "");
    EXPECT_EQ(given.User, "given");
    EXPECT_EQ(given.Password, "") << "an empty password given is no password";
    unsetenv("PLOTIX_CLICKHOUSE_USER");
    unsetenv("PLOTIX_CLICKHOUSE_PASSWORD");
    const TCredentials none = ResolveCredentials({}, {});
    EXPECT_EQ(none.User, "");
    EXPECT_EQ(none.Password, "");
}

}  // namespace
