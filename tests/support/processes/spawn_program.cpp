/*
 * Builds the child's environment and argument list, then starts it with posix_spawn under a fixed
 * signal state and with its output sent to files. Everything is prepared before the spawn, and the
 * spawn's helper objects are destroyed whether it succeeds or not. The caller receives the process
 * id and has to reap the child.
 */
#include "tests/support/processes/spawn_program.h"

#include <fcntl.h>
#include <spawn.h>

#include <csignal>
#include <map>

extern char** environ;

pid_t SpawnProgram(const std::vector<std::string>& arguments, const EnvironmentChanges& changes,
                   const std::string& outputFile, const std::string& errorFile) {
    // Keyed by name, so of several changes to one variable the last one counts.
    std::map<std::string, std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (const size_t eq = entry.find('='); eq != std::string::npos)
            variables[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    variables["SDL_AUDIODRIVER"] = "dummy";
    for (const auto& [name, value] : changes) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) entries.push_back(name + "=" + value);
    std::vector<std::string> argumentText = arguments;
    std::vector<char*> envp, argv;
    // envp and argv point into these strings, which must stay unchanged until posix_spawn has
    // returned.
    for (std::string& e : entries) envp.push_back(e.data());
    for (std::string& a : argumentText) argv.push_back(a.data());
    envp.push_back(nullptr);
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, terminating;
    sigemptyset(&none);
    sigemptyset(&terminating);
    sigaddset(&terminating, SIGINT);
    sigaddset(&terminating, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &terminating);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errorFile.empty())
        posix_spawn_file_actions_adddup2(&files, 1, 2);
    else
        posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    pid_t pid = -1;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program.
    if (argv[0] == nullptr || posix_spawn(&pid, argv[0], &files, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return pid;
}
