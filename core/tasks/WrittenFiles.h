#pragma once
// The files a batch's workers have written whole, listed in unit order into a task's result,
// also when the batch stops or fails halfway.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "tasks/TaskResult.h"

namespace vellamy {

class WrittenFiles {
public:
    // Any worker, once unit k's file is whole.
    void Add(std::int64_t k, FileKind kind, std::string name) {
        std::lock_guard lock(mutex_);
        files_[k] = {kind, std::move(name)};
    }
    // Into `result` in unit order, once the workers are done.
    void ListIn(TaskResult& result) {
        std::lock_guard lock(mutex_);
        for (auto& [k, file] : files_) result.Files.push_back(std::move(file));
        files_.clear();
    }
    // Runs `batch`; however it ends, the files written so far are listed in `result`.
    template <class Batch>
    void Listing(TaskResult& result, Batch batch) {
        try {
            batch();
        } catch (...) {
            ListIn(result);
            throw;
        }
        ListIn(result);
    }

private:
    std::mutex mutex_;
    std::map<std::int64_t, OutputFile> files_;
};

}  // namespace vellamy
