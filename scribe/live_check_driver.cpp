// Debounces the editor's changes into live checks off the user-interface thread and hands the
// newest result back on it.
#include "scribe/live_check_driver.h"

#include "scribe/check_worker.h"
#include "scribe/editor_text.h"

#include <QPlainTextEdit>

namespace vantor::scribe {

LiveCheckDriver::LiveCheckDriver(QPlainTextEdit* editor, CheckSettings settings, QObject* parent)
    : QObject(parent), editor_(editor)
{
    debounce_.setSingleShot(true);
    debounce_.setInterval(kDebounceMs);
    connect(&debounce_, &QTimer::timeout, this, &LiveCheckDriver::CheckNow);
    connect(editor_->document(), &QTextDocument::contentsChanged, this, &LiveCheckDriver::TextChanged);
    // The worker's thread hands the result to this object's thread; a driver gone by then drops it.
    worker_ = std::make_unique<CheckWorker>(std::move(settings), [this](std::uint64_t generation, CheckReport report) {
        QMetaObject::invokeMethod(this, [this, generation, report = std::move(report)] { Receive(generation, report); },
                                  Qt::QueuedConnection);
    });
}

// The worker stops (and waits for a check under way) before the object its results go to is gone.
LiveCheckDriver::~LiveCheckDriver() { worker_.reset(); }

void LiveCheckDriver::TextChanged()
{
    ++generation_;
    debounce_.start();
}

void LiveCheckDriver::CheckNow()
{
    debounce_.stop();
    if (delivered_ == generation_)
        ++generation_;  // a check on demand of an unchanged text still reports
    worker_->Submit(generation_, EditorText(*editor_->document()), format_);
    emit Started();
}

void LiveCheckDriver::Receive(std::uint64_t generation, const CheckReport& report)
{
    if (generation != generation_)
        return;  // the text changed since
    delivered_ = generation;
    emit Checked(report);
}

} // namespace vantor::scribe
