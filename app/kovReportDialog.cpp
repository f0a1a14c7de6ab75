#include "app/kovReportDialog.h"

#include <QDialog>
#include <QPushButton>
#include <QString>

#include "library/clString.h"
#include "library/ui/clWindow.h"
#include "platform/qt/ModalService.h"
#include "platform/qt/WindowResource.h"

kovReportDialog::kovReportDialog() = default;

kovReportDialog::~kovReportDialog() { delete dialog; }

void kovReportDialog::SetGame(const char* newName, const char* newBaseName)
{
    clString::Copy(name, sizeof(name), newName);
    clString::Copy(baseName, sizeof(baseName), newBaseName);
}

bool kovReportDialog::Run(const char* resource)
{
    delete dialog;
    dialog = qobject_cast<QDialog*>(
        platform::qt::LoadWindowResource(resource, gScreenWindow.GetWindow()));
    if (dialog == nullptr)
        return false;
    OnInitDialog();
    platform::qt::RunModalDialog(*dialog, resource);
    return true;
}

void kovReportDialog::OnInitDialog()
{
    if (auto* done = dialog->findChild<QPushButton*>("done"))
        QObject::connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    if (name[0] != '\0')
        dialog->setWindowTitle(QString::fromUtf8(name));
}

void kovReportDialog::CloseReport()
{
    if (dialog != nullptr)
        dialog->done(QDialog::Rejected);
}
