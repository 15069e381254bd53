#pragma once
// Waiting in window tests: on a signal or a condition with a generous timeout, never on time.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vellamy::testing {

constexpr int kTimeoutMs = 10000;

// Records and closes the first message box that opens while it lives.
class MessageBoxCatcher {
public:
    MessageBoxCatcher() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            shown = true;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            timer_.stop();
            box->done(QMessageBox::Ok);
        });
        timer_.start(5);
    }

    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

private:
    QTimer timer_;
};

// A gate a fake task waits at until the test opens it (or the task is asked to stop).
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        wake_.notify_all();
    }
    // Waits until open; `stop` is polled between short waits so a stop request is seen.
    template <class StopCheck>
    void Wait(StopCheck stop) {
        std::unique_lock lock(mutex_);
        while (!open_) {
            wake_.wait_for(lock, std::chrono::milliseconds(2));
            lock.unlock();
            stop();
            lock.lock();
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = false;
};

}  // namespace vellamy::testing
