#include "foundation/CommandDispatcher.h"

#include <tinyxml.h>

#include <atomic>

namespace {

// Set once the registry exists, so that destroying a handler never creates it.
std::atomic<bool> commandRegistryAlive{false};

}  // namespace

// --- Command --------------------------------------------------------------------------------------

Command::Command(std::string cmd, std::vector<std::string> params, std::string handler)
    : cmd(std::move(cmd)), params(std::move(params)), handler(std::move(handler)) {}

Command::Command(std::string cmd, std::vector<std::string> params, std::string handler, std::string tag)
    : cmd(std::move(cmd)), params(std::move(params)), handler(std::move(handler)), tag(std::move(tag)) {}

void Command::readXml(const TiXmlElement* element, std::vector<Command>& commands) {
    if (!element) {
        return;
    }
    const char* cmd = element->Attribute("cmd");
    if (!cmd) {
        return;
    }
    std::vector<std::string> params;
    if (const char* param = element->Attribute("param")) {
        params.emplace_back(param);
    }
    const char* handler = element->Attribute("handler");
    for (const TiXmlElement* child = element->FirstChildElement("Param"); child;
         child = child->NextSiblingElement("Param")) {
        if (const char* value = child->Attribute("value")) {
            params.emplace_back(value);
        }
    }
    Command& command = commands.emplace_back(cmd, std::move(params), handler ? handler : "");
    if (const char* tag = element->Attribute("tag")) {
        command.tag = tag;
    }
    if (const char* id = element->Attribute("id")) {
        command.id = id;
    }
}

void readXmlCommands(const TiXmlElement* element, std::vector<Command>& commands,
                     const std::string& childName) {
    if (!element) {
        return;
    }
    for (const TiXmlElement* child = element->FirstChildElement(childName); child;
         child = child->NextSiblingElement(childName)) {
        Command::readXml(child, commands);
    }
}

// --- CommandHandler -------------------------------------------------------------------------------

CommandHandler::~CommandHandler() {
    if (commandRegistryAlive.load(std::memory_order_acquire)) {
        CommandDispatcher::instance()->handlerDestroyed(this);
    }
}

bool CommandHandler::handleCommand(const std::string&, const std::vector<std::string>&) {
    return false;
}

// --- CommandDispatcher ----------------------------------------------------------------------------

CommandDispatcher::HandlerSlot& CommandDispatcher::HandlerSlot::operator=(CommandHandler* handler) {
    std::lock_guard lock(registry_.mutex_);
    *slot_ = handler;
    return *this;
}

CommandDispatcher::HandlerSlot::operator CommandHandler*() const {
    std::lock_guard lock(registry_.mutex_);
    return *slot_;
}

CommandDispatcher* CommandDispatcher::instance() {
    // Made on first use and never destroyed.
    static CommandDispatcher* const registry = [] {
        auto* made = new CommandDispatcher();
        commandRegistryAlive.store(true, std::memory_order_release);
        return made;
    }();
    return registry;
}

CommandDispatcher::HandlerSlot CommandDispatcher::handlerSlot(std::string_view name) {
    std::lock_guard lock(mutex_);
    auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        it = handlers_.emplace(std::string(name), nullptr).first;
    }
    // Map nodes stay where they are, so the slot outlives later insertions.
    return HandlerSlot(*this, &it->second);
}

void CommandDispatcher::removeHandler(std::string_view name, CommandHandler* handler) {
    std::unique_lock lock(mutex_);
    auto it = handlers_.find(name);
    if (it == handlers_.end()) {
        return;
    }
    CommandHandler* registered = it->second;
    if (handler && registered != handler) {
        return;
    }
    // The slot stays (a HandlerSlot may still refer to it) and holds no handler.
    it->second = nullptr;
    if (registered) {
        calls_.waitUntilIdle(lock, registered);
    }
}

void CommandDispatcher::handlerDestroyed(CommandHandler* handler) {
    std::unique_lock lock(mutex_);
    for (auto& entry : handlers_) {
        if (entry.second == handler) {
            entry.second = nullptr;
        }
    }
    calls_.waitUntilIdle(lock, handler);
}

bool CommandDispatcher::send(const Command& command) {
    InFlightCalls::Frame frame;
    CommandHandler* handler = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(command.handler);
        if (it == handlers_.end() || !it->second) {
            return false;
        }
        handler = it->second;
        frame.current.store(handler, std::memory_order_relaxed);
        calls_.link(frame);
    }
    struct End {
        CommandDispatcher* registry;
        InFlightCalls::Frame& frame;
        ~End() {
            std::lock_guard lock(registry->mutex_);
            registry->calls_.unlink(frame);
        }
    } end{this, frame};
    return handler->handleCommand(command.cmd, command.params);
}
