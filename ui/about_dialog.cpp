// The About box.
#include "ui/about_dialog.h"

#include "app/about_gates.h"
#include "app/application.h"
#include "machine/machine_context.h"
#include "ui/advanced_settings_dialog.h"
#include "ui/form_binding.h"
#include "ui/input_box.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantor {

// Lays out a picture, the version texts and a column of three buttons, then connects each button
// to what it does. OK just accepts the dialog, while the other two hand a gate function in app/ a
// callback that asks for a masked value, and the gate decides what follows. The lock gate's result
// can close this box; the advanced gate gets a second callback that opens a further dialog on top
// of it. The services are held by reference and have to outlive the dialog.
CAboutDlg::CAboutDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(Q(kAboutTitle));
    auto* layout = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(PictureFile(QStringLiteral("vantor.png"))).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(Q(kAboutVersion), this));
    texts->addWidget(new QLabel(Q(kAboutSubtitle), this));
    texts->addStretch();
    // Stretch 1 gives all spare width to the texts, so the picture and the buttons keep to the
    // edges.
    layout->addLayout(texts, 1);

    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(Q("确定"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    auto* lock = new QPushButton(Q(kLockGateButton), this);
    lock->setObjectName(ControlName(kLockGateControl));
    auto* advanced = new QPushButton(Q(kAdvancedGateButton), this);
    advanced->setObjectName(ControlName(kAdvancedGateControl));
    for (QPushButton* button : {ok, lock, advanced})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(lock, &QPushButton::clicked, this, &CAboutDlg::LockGate);
    connect(advanced, &QPushButton::clicked, this, &CAboutDlg::AdvancedGate);
}

// A true result from the gate closes the box; on false it stays open and the button can be pressed
// again.
void CAboutDlg::LockGate()
{
    const auto ask = [this](const std::string& title) { return AskMaskedValue(this, title); };
    if (ParameterLockGate(services_.Machine.State, services_.App.ParameterLock, services_.Passwords, ask))
        accept();
}

void CAboutDlg::AdvancedGate()
{
    const auto ask = [this](const std::string& title) { return AskMaskedValue(this, title); };
    // The settings dialog is built only when the gate calls this callback. It lives on the stack
    // with this box as parent, and exec() blocks until it is closed, so it is gone before its
    // parent.
    AdvancedSettingsGate(services_.Machine.State, services_.Passwords, ask, [this] {
        CHData dialog(services_, this);
        dialog.exec();
    });
}

} // namespace vantor
