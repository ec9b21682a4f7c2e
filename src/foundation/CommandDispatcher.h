#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/InFlightCalls.h"

class TiXmlElement;

// A named command for the handler registered under `handler`.
struct Command {
    Command() = default;
    Command(std::string cmd, std::vector<std::string> params, std::string handler);
    Command(std::string cmd, std::vector<std::string> params, std::string handler, std::string tag);

    // Reads one command from the element ("cmd", "param", "handler", "tag", "id" and "Param"
    // children with "value") and appends it; an element without "cmd" appends nothing.
    static void readXml(const TiXmlElement* element, std::vector<Command>& commands);

    std::string id;
    std::string cmd;
    std::vector<std::string> params;
    std::string handler;
    std::string tag;
};

// Reads a command from every child element called `childName`, in document order.
void readXmlCommands(const TiXmlElement* element, std::vector<Command>& commands,
                     const std::string& childName);

// Receiver of commands. A handler that is destroyed while still registered is forgotten by the
// registry, so a later command never reaches it. A handler that other threads may be sending to
// removes itself (removeHandler) in its own destructor, before its parts are gone.
class CommandHandler {
  public:
    CommandHandler() = default;
    CommandHandler(const CommandHandler&) = default;
    CommandHandler& operator=(const CommandHandler&) = default;
    virtual ~CommandHandler();

    // True when the handler knew and executed the command.
    virtual bool handleCommand(const std::string& cmd, const std::vector<std::string>& params);
};

// The process-wide registry of command handlers by name. Any thread may register, remove and send;
// a command runs on the sending thread with the registry's lock released. `removeHandler` (and the
// destruction of a handler) returns only when no other thread is still inside that handler.
class CommandDispatcher {
  public:
    // The registry's place for one handler name; assigning a handler to it registers the handler
    // under that name, replacing the one before.
    class HandlerSlot {
      public:
        HandlerSlot& operator=(CommandHandler* handler);
        operator CommandHandler*() const;

      private:
        friend class CommandDispatcher;
        HandlerSlot(CommandDispatcher& registry, CommandHandler** slot) : registry_(registry), slot_(slot) {}
        CommandDispatcher& registry_;
        CommandHandler** slot_;
    };

    static CommandDispatcher* instance();

    HandlerSlot handlerSlot(std::string_view name);
    // With a null handler forgets the name; otherwise only when that handler is registered under it.
    void removeHandler(std::string_view name, CommandHandler* handler);
    // The handler's answer; false when no handler is registered under the command's handler name.
    bool send(const Command& command);

    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  private:
    friend class CommandHandler;

    CommandDispatcher() = default;
    ~CommandDispatcher() = delete;

    void handlerDestroyed(CommandHandler* handler);

    std::mutex mutex_;
    std::map<std::string, CommandHandler*, std::less<>> handlers_;
    InFlightCalls calls_;
};
