#include "remote/Credentials.h"

#include <cstdlib>

namespace {
std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
}  // namespace

TCredentials ResolveCredentials(const std::optional<std::string>& user,
                                const std::optional<std::string>& password) {
    return {user ? *user : FromEnvironment("PLOTIX_CLICKHOUSE_USER"),
            password ? *password : FromEnvironment("PLOTIX_CLICKHOUSE_PASSWORD")};
}
