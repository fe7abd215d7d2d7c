#pragma once
// Plays the real scene headless, as a player would: taps objects by path
// (refused when hidden, covered or disabled), advances frames, restarts the
// app from what was saved, and looks at what is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "registry.h"

namespace testing_support {

// A whole file's bytes; empty if it cannot be read.
std::string ReadAll(const std::filesystem::path& p);

// A fresh folder under the system's temp folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class GameTest : public ::testing::Test {
public:
    GameTest();
    ~GameTest() override;

    // Starts the app (creation and start phases, first frame).
    void Open();
    // Closes the app (quit step), reopens the store from disk, starts again.
    void Restart();
    // Writes progress keys as an earlier session would have left them.
    void Saved(std::initializer_list<std::pair<const char*, int>> values);

    void Tap(const std::string& path);
    engine::TapResult TryTap(const std::string& path);
    void Frames(int n);
    void Seconds(double s) { Frames(int(s * 20 + 0.5)); }
    bool Shown(const std::string& path) const;
    engine::Object& At(const std::string& path) const;
    template <class T>
    T& Controller(const std::string& name) const
    {
        T* c = runtime->Get<T>(name);
        if (!c) throw std::runtime_error("no controller " + name);
        return *c;
    }
    // From the title, straight into play with what was saved.
    void Continue();
    // Closes the app and forgets everything saved: a new install.
    void Fresh();
    const std::string& DataPath() const { return data->Path(); }

    std::unique_ptr<TempDir> data = std::make_unique<TempDir>();
    bool dev = true;  // developer keys on, as in a --dev run
    engine::Registry registry;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace testing_support
