// The program made as it makes itself on the bundled data: the application object around the
// Application makes the device, then the Application is set up on the data of the current folder.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "app/Application.h"
#include "app/LinuxZAApp.h"

// The program around core (a plain Application when none), set up with that per-user folder and
// not started yet; app is its Application.
inline void setUpOnBundledData(std::unique_ptr<LinuxZAApp>& program, Application*& app, const std::string& user,
                               std::unique_ptr<Application> core = nullptr) {
    if (!core) core = std::make_unique<Application>();
    app = core.get();
    program = std::make_unique<LinuxZAApp>(std::move(core));
    program->createDevice();
    app->setResourceRoot("data/");
    app->setUserFolder(user);
    app->setup();
}
