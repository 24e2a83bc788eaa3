// The operator program's assembly, start-up and exit.
#include "ui/vantor_program.h"

#include "machine/plugin/plugin_card.h"
#include "platform/data_root.h"
#include "sim/real_time_driver.h"
#include "sim/sim_config.h"
#include "sim/simulated_card.h"
#include "sim/workshop_machine.h"
#include "ui/cover_screen.h"
#include "ui/main_frame.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include <cstdio>

#ifdef VANTOR_HAVE_HAL
#include "hal/hal_card.h"
#endif

namespace vantor {

std::optional<ProgramOptions> ParseProgramOptions(const std::vector<std::string>& args)
{
    ProgramOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--card" && i + 1 < args.size()) {
            const std::string& kind = args[++i];
            if (kind == "sim")
                options.Card = CardChoice::Simulated;
            else if (kind == "none")
                options.Card = CardChoice::None;
            else if (kind == "hal")
                options.Card = CardChoice::Hal;
            else if (kind.starts_with("plugin:") && kind.size() > 7) {
                options.Card = CardChoice::Plugin;
                options.CardPlugin = kind.substr(7);
            }
            else
                return std::nullopt;
        } else if (arg.starts_with("--") || !options.File.empty()) {
            return std::nullopt;
        } else {
            options.File = arg;
        }
    }
    return options;
}

VantorProgram::VantorProgram(ProgramOptions options)
    : options_(std::move(options)),
      files_{ResolveDataRoot(), prompts_.Broker(), terminator_},
      machine_(card_, clock_, prompts_.Broker(), counters_),
      app_(machine_, files_, instance_),
      doc_(machine_, files_),
      workers_(machine_, ExecutorProgram{doc_.Program, doc_.Values})
{
}

VantorProgram::~VantorProgram() { Exit(); }

bool VantorProgram::Start() { return RunStartUp(app_, *this, options_.File); }

// The simulated machine is wired from the parameters, which the first steps read; it is built
// only by the copy that holds the machine.
void VantorProgram::FitCard()
{
    if (options_.Card == CardChoice::None)
        return;
    if (options_.Card == CardChoice::Hal) {
        FitHalCard();
        return;
    }
    if (options_.Card == CardChoice::Plugin) {
        // The plugin finds the machine's own files under the data root.
        plugin_ = std::make_unique<PluginCard>(options_.CardPlugin, files_.DataRoot);
        card_.Fit(*plugin_);
        return;
    }
    simulator_ = std::make_unique<SimulatedCard>(WorkshopMachineFor(machine_.Params, machine_.Advanced));
    card_.Fit(*simulator_);
    driver_ = std::make_unique<RealTimeDriver>(*simulator_);
    driver_->Start();
}

// Without the HAL card in this build the program starts as without a card.
void VantorProgram::FitHalCard()
{
#ifdef VANTOR_HAVE_HAL
    halCard_ = std::make_unique<HalCard>();
    card_.Fit(*halCard_);
#else
    std::fputs("vantor: this build has no HAL card\n", stderr);
#endif
}

void VantorProgram::ShowCover() { CoverScreen::Show(PictureFile(QStringLiteral("cover.png"))); }

void VantorProgram::CreateFrame()
{
    if (frame_)
        return;
    FrameParts parts{machine_, workers_, doc_, app_, launcher_,
                     EditorBeside(U8(QApplication::applicationFilePath())), simulator_.get(),
                     [this] { workers_.Preview().Stop(); }};
    frame_ = std::make_unique<MainFrame>(std::move(parts));
    prompts_.SetParentWindow(frame_.get());
    const QIcon icon(PictureFile(QStringLiteral("vantor.png")));
    if (!icon.isNull()) {
        frame_->setWindowIcon(icon);
        QApplication::setWindowIcon(icon);
    }
}

void VantorProgram::LoadProfile()
{
    CreateFrame();
    frame_->LoadRecentFiles();
}

bool VantorProgram::OpenDocument(const std::string& path)
{
    CreateFrame();
    // The recent-file list and the last-program record keep where the file is, not how it was named.
    return frame_->Dispatch().OpenDocument(U8(QFileInfo(Q(path)).absoluteFilePath()));
}

void VantorProgram::NewDocument()
{
    CreateFrame();
    doc_.NewDocument();
    frame_->DocumentChanged({});
}

void VantorProgram::ShowMainWindow()
{
    // The whole screen from its top-left corner, also where no window manager maximises.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame_->setGeometry(screen->availableGeometry());
    frame_->showMaximized();
    frame_->FocusView();
}

void VantorProgram::StartWorkers() { workers_.Start(); }

void VantorProgram::Exit()
{
    if (exited_)
        return;
    exited_ = true;
    app_.Exit(&prompts_.Broker(), &workers_);
    if (driver_)
        driver_->Stop();
    frame_.reset();
}

} // namespace vantor
