/*
 * Finds processes through Linux's /proc by a variable in their environment. ProcessesTagged walks
 * the numeric folder names and asks ProcessHasTag about each one, which first drops ended
 * processes by their state and then scans the environment. Nothing is cached, so each answer is a
 * snapshot: a process may end between two reads, and a file that cannot be read counts as no
 * match.
 */
#include "tests/support/processes/tagged_processes.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The state letter and the parent from /proc/PID/stat; state 0 when the process is gone.
std::pair<char, pid_t> stateAndParent(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // For "42 (a) b) S 7" the last bracket is the one after b, so the rest reads as state S and
    // parent 7.
    const size_t end = text.rfind(')');  // the name in brackets may hold anything
    if (end == std::string::npos) return {0, -1};
    char state = 0;
    long parent = -1;
    std::istringstream rest(text.substr(end + 1));
    rest >> state >> parent;
    return rest ? std::pair<char, pid_t>{state, static_cast<pid_t>(parent)} : std::pair<char, pid_t>{0, -1};
}

}  // namespace

std::string NewProcessTag() {
    static std::atomic<unsigned> count{0};
    return std::to_string(getpid()) + "-" + std::to_string(++count);
}

bool ProcessHasTag(pid_t pid, const std::string& tag) {
    const auto [state, parent] = stateAndParent(pid);
    if (state == 0 || state == 'Z') return false;
    std::ifstream variables("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    const std::string wanted = std::string(kProcessTagVariable) + "=" + tag;
    // Entries end in a zero byte and are compared whole, so the tag "12-1" does not match a
    // process tagged "12-10".
    for (std::string entry; std::getline(variables, entry, '\0');)
        if (entry == wanted) return true;
    return false;
}

std::vector<pid_t> ProcessesTagged(const std::string& tag) {
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // /proc also holds names such as "self", which atol would turn into 0.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        if (ProcessHasTag(pid, tag)) found.push_back(pid);
    }
    return found;
}

pid_t ParentOf(pid_t pid) { return stateAndParent(pid).second; }

std::string ProgramNameOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::string first;
    std::getline(file, first, '\0');
    // Wine writes a Windows program's whole command line into its first argument.
    size_t end = first.size();
    if (!first.empty() && first[0] == '"') {
        first.erase(0, 1);
        end = first.find('"');
    } else {
        end = first.find(' ');
    }
    // When no closing quote or space was found, end is npos and the whole text stays.
    first = first.substr(0, end);
    const size_t slash = first.find_last_of("/\\");
    return slash == std::string::npos ? first : first.substr(slash + 1);
}
