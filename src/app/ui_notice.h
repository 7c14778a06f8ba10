#pragma once
// A notice from another thread that the run may have changed (the worker
// ended, a walk queued files or finished), taken up on the UI thread. Given
// on any thread, it asks the toolkit to post once (at most one post pending,
// however often it is given meanwhile); the presenter takes it when the post
// arrives. Once closed, giving does nothing, and Close returns only once no
// post is under way, so a thread that outlives the window never reaches it.
//
// Threads: Give on any thread; Taken and Close on the UI thread.

#include <functional>
#include <mutex>

class UiNotice {
public:
    // `post`: the toolkit's post to the UI thread (false: it could not post).
    explicit UiNotice(std::function<bool()> post) : post_(std::move(post)) {}

    void Give() noexcept;
    // The post has arrived: the next notice posts again.
    void Taken();
    void Close();

private:
    std::mutex mutex_;
    std::function<bool()> post_;
    bool pending_ = false;
    bool closed_ = false;
};
