#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/bridge/call.h"
#include "platform/permissions.h"
#include "platform/services/service.h"

namespace pellavo::bridge {

// Takes one call and answers it (docs/bridge.md) or leaves it unanswered,
// returning false, when the name is not its command.
using CommandHandler = std::function<bool(const Call&, Reply)>;

std::string unknown_command_text(const std::string& name);
std::string unsupported_command_text(const std::string& name);
// The answer to a command in the table that the shell does not implement.
Answer unsupported(const Call& call);

// Wraps `reply` so that it answers at most once and, if every copy is dropped
// unanswered, still answers with an error: no call is ever left hanging.
Reply answer_once(Reply reply);

// Routes decoded calls: "plugin:<service>|<command>" through the permission
// check to the service, every other name to the command handler.
class Router {
public:
    explicit Router(PermissionTable table) : table_(std::move(table)) {}

    void add_service(const std::string& name, std::shared_ptr<Service> service);
    void set_command_handler(CommandHandler handler) { handler_ = std::move(handler); }
    const PermissionTable& table() const { return table_; }

    // Never throws; every call is answered exactly once, now or later.
    void route(const Call& call, Reply reply) const;

private:
    PermissionTable table_;
    std::map<std::string, std::shared_ptr<Service>, std::less<>> services_;
    CommandHandler handler_;
};

}  // namespace pellavo::bridge
