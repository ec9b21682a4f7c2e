#pragma once

#include <string>
#include <vector>

// Where the game's data folder is: a folder named "data" holding "aspect", looked for in the current
// folder, then beside the program and up to three folders above it, then in the installed share
// folder ("../share/zentri-alto" from the program). The answer is the folder that holds "data";
// empty when none does.
std::string findDataBase(const std::string& currentFolder, const std::string& programPath);

// The folders findDataBase looks in, in order.
std::vector<std::string> dataBaseCandidates(const std::string& currentFolder, const std::string& programPath);

// The running program's path (from /proc/self/exe); empty when it cannot be read.
std::string currentProgramPath();
