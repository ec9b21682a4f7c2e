#pragma once

#include <string>

// The first six bytes of the hardware address of the first network interface, by sorted interface
// name, that is not a loopback and has a non-zero address of at least six bytes, written
// "%02X:%02X:%02X:%02X:%02X:%02X"; empty text when there is none. `netRoot` is the folder of
// interfaces ("/sys/class/net").
std::string findHardwareAddress(const std::string& netRoot = "/sys/class/net");
