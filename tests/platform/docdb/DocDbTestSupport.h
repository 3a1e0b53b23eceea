#pragma once
// Fixture of the document-database tests: the main thread bound to the test's thread, an
// in-memory database, and helpers that pump the main-thread queue instead of sleeping.

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/MainThreadQueue.h"
#include "engine/Task.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "tests/support/MainThreadPump.h"

namespace vxc::platform::docdb::testing {

using Json = nlohmann::ordered_json;

// Bounds a wait for the worker so that a fault fails the test instead of hanging it.
constexpr std::chrono::seconds WORKER_WAIT{10};

class DocDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::Instance().BindToCurrentThread();
        engine::MainThreadQueue::Instance().Drain();
        _db = std::make_unique<InMemoryDocumentDatabase>(Options());
    }

    void TearDown() override {
        _db.reset();
        engine::MainThreadQueue::Instance().Drain();
    }

    virtual InMemoryDocumentDatabaseOptions Options() const { return {}; }

    template <class T>
    static T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(vxc::testing::PumpMainThreadUntil([&] { return task.IsDone(); })) << "task did not end";
        return task.Result();
    }

    // The code of the DatabaseError the task faulted with.
    template <class T>
    static std::optional<DatabaseErrorCode> FaultOf(const engine::Task<T>& task) {
        EXPECT_TRUE(vxc::testing::PumpMainThreadUntil([&] { return task.IsDone(); })) << "task did not end";
        try {
            task.Result();
        } catch (const DatabaseError& e) {
            return e.Code();
        }
        return std::nullopt;
    }

    // Every operation queued so far has run, and what it posted to the main thread has run.
    void Settle() { Await(_db->Flush()); }

    std::unique_ptr<InMemoryDocumentDatabase> _db;
};

// Waits for a worker-side signal without sleeping.
inline bool WaitFor(std::future<void>& signal) {
    return signal.wait_for(WORKER_WAIT) == std::future_status::ready;
}

}  // namespace vxc::platform::docdb::testing
