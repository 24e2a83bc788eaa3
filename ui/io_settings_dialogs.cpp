// The input settings list, its port box and the output meaning dialog.
#include "ui/io_settings_dialogs.h"

#include "app/application.h"
#include "app/input_settings_dialog.h"
#include "app/output_meaning_dialog.h"
#include "app/parameter_publisher.h"
#include "config/sys_data_file.h"
#include "machine/machine_context.h"
#include "ui/form_binding.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

namespace vantor {

// Lets the operator assign ports to input functions and meanings to outputs. In CIODlg a double
// click opens CSetIOValueDlg for each selected row, and a confirmed port is published at once; OK
// then saves the parameters. CSetOptDataDlg instead gathers its choices in combo boxes and stores,
// saves and publishes them on OK alone. Both edit a copy of the publisher's parameters and pass
// its advanced record on as it is.
CSetIOValueDlg::CSetIOValueDlg(MachineContext& machine, const QString& caption, QWidget* parent)
    : QDialog(parent), machine_(machine)
{
    setObjectName(QStringLiteral("CSetIOValueDlg"));
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Q(kPortBoxPrompt), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("PortEdit"));
    row->addWidget(edit_);
    layout->addLayout(row);
    layout->addWidget(OkCancelButtons(this));
    setMinimumWidth(300);
}

void CSetIOValueDlg::accept()
{
    // When no port can be read from the text, the box stays open for another try. Setting port_
    // before closing lets the caller read it after exec.
    port_ = ReadPortText(U8(edit_->text()), machine_.Messages);
    if (port_)
        QDialog::accept();
}

CIODlg::CIODlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("CIODlg"));
    setWindowTitle(Q(kInputSettingsTitle));
    auto* layout = new QVBoxLayout(this);
    // A row's index is its function number, and SetSelectedPorts relies on that, so the table must
    // not be sorted.
    list_ = new QTableWidget(InputSettingsRowCount(), static_cast<int>(kInputListColumns.size()), this);
    list_->setObjectName(ControlName(kInputListControl));
    list_->setShowGrid(true);
    // selectedRows reports only rows selected in full, so selection has to work by whole rows.
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without edit triggers a double click opens no cell editor and is left to the port box.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    int column = 0;
    int width = 0;
    for (const ListColumn& c : kInputListColumns) {
        auto* header = new QTableWidgetItem(Q(c.Title));
        list_->setHorizontalHeaderItem(column, header);
        // The list's widths are dialog units of a small font; the header's text must fit.
        const int pixels = std::max(c.Width * 3 / 2, list_->fontMetrics().horizontalAdvance(Q(c.Title)) + 16);
        // A column of width 60 gets 90 pixels, or more if its title plus 16 is wider.
        list_->setColumnWidth(column, pixels);
        width += pixels;
        ++column;
    }
    list_->setMinimumSize(width + 24, 420);
    for (int function = 0; function < InputSettingsRowCount(); ++function)
        ShowRow(function);
    connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { SetSelectedPorts(); });
    layout->addWidget(list_);
    layout->addWidget(OkCancelButtons(this));
}

void CIODlg::ShowRow(int function)
{
    // The cells are made from the publisher's parameters, so after a change this must run after
    // Publish.
    const InputSettingsRow row = InputSettingsRowOf(services_.Publisher.Params(), function);
    for (std::size_t column = 0; column < row.Cells.size(); ++column) {
        auto* item = new QTableWidgetItem(Q(row.Cells[column]));
        if (kInputListColumns[column].Centred)
            item->setTextAlignment(Qt::AlignCenter);
        // The table takes ownership of the item and deletes the one it replaces, so a row can be
        // shown again without leaking.
        list_->setItem(function, static_cast<int>(column), item);
    }
}

void CIODlg::SetSelectedPorts()
{
    // The row numbers are copied before any box opens, because ShowRow replaces items during the
    // loop. The set also puts them in ascending order: rows 7 and 2 are asked for as 2, then 7.
    std::set<int> rows;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        rows.insert(index.row());
    for (const int function : rows) {
        CSetIOValueDlg box(services_.Machine, Q(PortBoxCaption(function)), this);
        // Cancelling skips this row only; the box for the next selected row still opens.
        if (box.exec() != QDialog::Accepted || !box.Port())
            continue;
        // In force at once, whatever this dialog ends with.
        MachineParams params = services_.Publisher.Params();
        // The copy is taken anew for each row, so it starts from what the publisher holds now and
        // not from the state when the loop began.
        AssignInputPort(params, function, *box.Port());
        services_.Publisher.Publish(params, services_.Publisher.Advanced());
        ShowRow(function);
    }
}

// Nothing is published here, since each port was published as it was entered. Cancel skips this
// save but takes no published port back.
void CIODlg::accept()
{
    SaveMachineParams(services_.Publisher.Params(), services_.App.Files());
    QDialog::accept();
}

CSetOptDataDlg::CSetOptDataDlg(DialogServices& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("CSetOptDataDlg"));
    setWindowTitle(Q(kOutputMeaningTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    QStringList entries;
    for (const std::string& entry : OutputMeaningEntries())
        entries << Q(entry);
    const OutputMeanings meanings = LoadOutputMeanings(services_.Publisher.Params());
    for (int output = 1; output <= kMeaningOutputs; ++output) {
        const auto i = static_cast<std::size_t>(output - 1);
        auto* list = new QComboBox(this);
        list->setObjectName(ControlName(kFirstMeaningListControl + output - 1));
        list->addItems(entries);
        // A meaning is stored as its index in the entries, so reordering them would change what
        // saved numbers mean. Index -1 leaves the list blank for an output without a meaning.
        list->setCurrentIndex(meanings[i] ? *meanings[i] : -1);
        lists_[i] = list;
        // Eight outputs go below each other, then the next pair of columns starts: output 10 gets
        // row 1, with its label in column 2 and its list in column 3.
        const int row = (output - 1) % 8;
        const int column = (output - 1) / 8 * 2;
        grid->addWidget(new QLabel(Q(OutputMeaningLabel(output)), this), row, column);
        grid->addWidget(list, row, column + 1);
    }
    grid->setHorizontalSpacing(12);
    layout->addLayout(grid);
    layout->addWidget(OkCancelButtons(this));
}

void CSetOptDataDlg::accept()
{
    OutputMeanings meanings{};
    // A list left blank has index -1 and leaves its output without a meaning.
    for (std::size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i]->currentIndex() >= 0)
            meanings[i] = lists_[i]->currentIndex();
    // Copied at OK and not when the dialog opened, so the other parameters go out with the values
    // the publisher holds now.
    MachineParams params = services_.Publisher.Params();
    StoreOutputMeanings(meanings, params);
    SaveMachineParams(params, services_.App.Files());
    services_.Publisher.Publish(params, services_.Publisher.Advanced());
    QDialog::accept();
}

} // namespace vantor
