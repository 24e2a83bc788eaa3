// Debounces the editor's changes into live checks off the user-interface thread and hands the
// newest result back on it.
#pragma once

#include "scribe/check_box.h"
#include "scribe/check_settings.h"
#include "scribe/program_encoding.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

class QPlainTextEdit;

namespace vantor::scribe {

class CheckWorker;

class LiveCheckDriver : public QObject {
    Q_OBJECT

public:
    // Pause after the last keystroke before the text is checked.
    static constexpr int kDebounceMs = 400;

    LiveCheckDriver(QPlainTextEdit* editor, CheckSettings settings, QObject* parent = nullptr);
    ~LiveCheckDriver() override;

    // The format the text is checked as: the file's.
    void SetFormat(const TextFormat& format) { format_ = format; }
    // Checks the text now, without waiting for a pause.
    void CheckNow();

    // True between a change of the text and the delivery of its check.
    bool Pending() const { return delivered_ != generation_; }

signals:
    void Started();
    // The check of the current text; results of older texts never arrive.
    void Checked(const vantor::scribe::CheckReport& report);

private:
    void TextChanged();
    void Receive(std::uint64_t generation, const CheckReport& report);

    QPlainTextEdit* editor_;
    TextFormat format_;
    QTimer debounce_;
    std::uint64_t generation_ = 0;
    std::uint64_t delivered_ = 0;
    std::unique_ptr<CheckWorker> worker_;
};

} // namespace vantor::scribe
