// CIODlg, the input settings list, with CSetIOValueDlg, its port-number box; CSetOptDataDlg, the
// output meaning dialog.
#pragma once

#include "ui/dialog_services.h"

#include <QDialog>

#include <array>
#include <optional>

// Declares three Qt dialogs that keep references to the machine context or the dialog services
// they are given, so those objects must outlive them. Each overrides accept(), where confirming is
// handled, and the port box hands its result back through Port().
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace vantor {

class CSetIOValueDlg : public QDialog {
    Q_OBJECT
public:
    CSetIOValueDlg(MachineContext& machine, const QString& caption, QWidget* parent);
    // The confirmed port.
    std::optional<int> Port() const { return port_; }
    void accept() override;

private:
    MachineContext& machine_;
    QLineEdit* edit_;
    // Empty until a port is set, so a caller can tell no result from port 0.
    std::optional<int> port_;
};

class CIODlg : public QDialog {
    Q_OBJECT
public:
    CIODlg(DialogServices& services, QWidget* parent);
    QTableWidget& List() { return *list_; }
    void accept() override;

private:
    void ShowRow(int function);
    void SetSelectedPorts();

    DialogServices& services_;
    QTableWidget* list_;
};

class CSetOptDataDlg : public QDialog {
    Q_OBJECT
public:
    CSetOptDataDlg(DialogServices& services, QWidget* parent);
    void accept() override;

private:
    DialogServices& services_;
    std::array<QComboBox*, 16> lists_{};
};

} // namespace vantor
