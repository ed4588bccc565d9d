#pragma once

#include <string>
#include <unordered_set>

namespace pellavo {

// The paths the save dialog returned in this run (the test build's preset
// answers count as well): the only paths `write_export` writes to. A path
// stays chosen for the rest of the run. Main thread only.
class SaveChoices {
public:
    void remember(std::string path) { paths_.insert(std::move(path)); }
    bool contains(const std::string& path) const { return paths_.contains(path); }

private:
    std::unordered_set<std::string> paths_;
};

}  // namespace pellavo
