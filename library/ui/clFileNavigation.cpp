#include "library/ui/clFileNavigation.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QObject>

#include "library/clDataFile.h"
#include "library/ui/clText.h"
#include "library/ui/clWindow.h"
#include "platform/ModalDepth.h"
#include "platform/ModalResponder.h"
#include "platform/qt/ModalService.h"

#include <unistd.h>

namespace {
constexpr const char* kImageTypes[] = {"png", "jpg", "jpeg", "bmp"};
constexpr const char* kSoundTypes[] = {"wav",  "mp3", "aac", "ac3", "adts", "aif", "aifc",
                                       "aiff", "au",  "caf", "m4a", "mp4",  "sd2", "snd"};

QString DataFolder()
{
    char path[1024];
    return clDataFile::GetPath(path, sizeof path, "") ? QString::fromUtf8(path) : QString();
}

QStringList ToList(std::span<const char* const> extensions)
{
    QStringList list;
    for (const char* extension : extensions)
        list << QString::fromLatin1(extension);
    return list;
}

// A name filter that matches the extensions in any letter case: file names on Linux are
// case-sensitive where the platform's type matching is not.
QString NameFilter(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : extension) {
            if (c.toLower() != c.toUpper())
                pattern += QStringLiteral("[%1%2]").arg(c.toLower()).arg(c.toUpper());
            else
                pattern += c;
        }
        patterns << pattern;
    }
    // The player reads the extensions; the letter-case patterns stay out of sight.
    return QStringLiteral("%1 files (%2)")
        .arg(extensions.join(QStringLiteral(", ")), patterns.join(u' '));
}
// The toolkit's save panel stays open, without a word, on a name longer than the folder takes;
// this one says why, and the player shortens the name in the panel.
class SavePanel : public QFileDialog {
public:
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (acceptMode() == QFileDialog::AcceptSave && !files.isEmpty()) {
            const QFileInfo info(files.front());
            const QByteArray name = QFile::encodeName(info.fileName());
            long longest =
                pathconf(QFile::encodeName(info.absolutePath()).constData(), _PC_NAME_MAX);
            if (longest <= 0)
                longest = 255;
            if (!info.exists() && name.size() > longest) {
                const QByteArray text =
                    QStringLiteral("The name \"%1\" is too long: a file name in this folder can "
                                   "have at most %2 bytes, and this one has %3. Choose a shorter "
                                   "name.")
                        .arg(info.fileName())
                        .arg(longest)
                        .arg(name.size())
                        .toUtf8();
                platform::qt::ShowMessage(text.constData(), this);
                return;
            }
        }
        QFileDialog::accept();
    }
};
} // namespace

// --- clFileNavigation --------------------------------------------------------------------------

clFileNavigation::clFileNavigation() = default;

clFileNavigation::~clFileNavigation() { delete panel.data(); }

std::span<const char* const> clFileNavigation::ImageTypes() { return kImageTypes; }
std::span<const char* const> clFileNavigation::SoundTypes() { return kSoundTypes; }

bool clFileNavigation::Create() { return MakePanel(Kind::Save); }

bool clFileNavigation::MakePanel(Kind newKind)
{
    delete panel.data();
    panel = new SavePanel;
    kind = newKind;
    fileTypes.clear();
    chosen.clear();
    // The toolkit's own dialog: a desktop's native one could neither be refused folder
    // creation nor be answered in tests.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setDirectory(DataFolder());
    if (kind == Kind::Save) {
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setFileMode(QFileDialog::AnyFile);
    } else {
        panel->setAcceptMode(QFileDialog::AcceptOpen);
        panel->setFileMode(kind == Kind::OpenSeveral ? QFileDialog::ExistingFiles
                                                     : QFileDialog::ExistingFile);
        // No folder creation (nor renaming or deleting) in an open panel.
        panel->setOption(QFileDialog::ReadOnly);
    }
    return true;
}

bool clFileNavigation::Run(QStringList& paths)
{
    platform::ModalRunScope scope;
    paths.clear();
    if (platform::ModalResponder::IsInstalled()) {
        platform::ModalAnswer answer;
        const bool answered =
            platform::ModalResponder::Take(platform::ModalKind::FilePanel, answer);
        platform::ModalResponder::Record(platform::ModalKind::FilePanel, RunName(), answered);
        if (!answered)
            return false;
        bool ended = false;
        int result = QDialog::Rejected;
        const QMetaObject::Connection watch =
            QObject::connect(panel, &QDialog::finished, panel, [&](int code) {
                ended = true;
                result = code;
            });
        if (answer.act)
            answer.act(panel.data());
        if (panel == nullptr)
            return false;
        QObject::disconnect(watch);
        if (ended ? result != QDialog::Accepted : !answer.accept)
            return false;
        if (!answer.path.empty())
            paths << QString::fromStdString(answer.path);
        else
            paths = panel->selectedFiles();
        return !paths.isEmpty();
    }
    // Shown over its window only for the run: the panel stays the wrapper's between runs.
    QWidget* over = platform::qt::ModalParent(RunParent());
    const Qt::WindowFlags flags = panel->windowFlags();
    if (over != nullptr) {
        panel->setParent(over, flags);
        panel->setWindowModality(Qt::WindowModal);
    } else {
        panel->setWindowModality(Qt::ApplicationModal);
    }
    const int result = platform::qt::ExecModal(*panel);
    if (panel == nullptr)
        return false;
    if (over != nullptr)
        panel->setParent(nullptr, flags);
    if (result != QDialog::Accepted)
        return false;
    paths = panel->selectedFiles();
    return !paths.isEmpty();
}

QString clFileNavigation::DoModal()
{
    if (panel == nullptr && !Create())
        return QString();
    QStringList paths;
    if (!Run(paths)) {
        chosen.clear();
        return QString();
    }
    if (kind == Kind::Save && !fileTypes.isEmpty()) {
        // Only the allowed types: a name of another type gets the first allowed one added.
        const QString suffix = QFileInfo(paths.front()).suffix();
        if (!fileTypes.contains(suffix, Qt::CaseInsensitive))
            paths.front() += u'.' + fileTypes.front();
    }
    chosen = paths;
    return chosen.front();
}

bool clFileNavigation::GetPath(char* buffer, int length)
{
    if (buffer == nullptr || length <= 0)
        return false;
    const QString path = DoModal();
    if (path.isNull())
        return false;
    return ui::CopyUtf8(path, buffer, static_cast<std::size_t>(length));
}

void clFileNavigation::SetTitle(const char* text)
{
    if (const auto title = ui::FromUtf8(text))
        SetTitle(*title);
}

void clFileNavigation::SetTitle(const QString& text)
{
    if (panel != nullptr && !text.isNull())
        panel->setWindowTitle(text);
}

void clFileNavigation::SetPrompt(const char* text)
{
    if (const auto prompt = ui::FromUtf8(text))
        SetPrompt(*prompt);
}

void clFileNavigation::SetPrompt(const QString& text)
{
    if (panel != nullptr && !text.isNull())
        panel->setLabelText(QFileDialog::Accept, text);
}

void clFileNavigation::SetMessage(const char* text)
{
    if (const auto message = ui::FromUtf8(text))
        SetMessage(*message);
}

void clFileNavigation::SetMessage(const QString& text)
{
    if (panel != nullptr && !text.isNull())
        panel->setToolTip(text);
}

void clFileNavigation::SetFileTypes(const QStringList& extensions)
{
    if (panel == nullptr)
        return;
    fileTypes.clear();
    for (const QString& extension : extensions) {
        if (!extension.isEmpty())
            fileTypes << extension;
    }
    ApplyFileTypes();
}

void clFileNavigation::ApplyFileTypes()
{
    panel->setOption(QFileDialog::HideNameFilterDetails, !fileTypes.isEmpty());
    if (fileTypes.isEmpty())
        panel->setNameFilter(QStringLiteral("All Files (*)"));
    else
        panel->setNameFilter(NameFilter(fileTypes));
    if (kind == Kind::Save)
        panel->setDefaultSuffix(fileTypes.isEmpty() ? QString() : fileTypes.front());
}

void clFileNavigation::SetImageTypes() { SetFileTypes(ToList(kImageTypes)); }
void clFileNavigation::SetSoundTypes() { SetFileTypes(ToList(kSoundTypes)); }

// --- clFileSaveDialog --------------------------------------------------------------------------

void clFileSaveDialog::SetParent(clWindow& window) { parent = window.GetWindow(); }
void clFileSaveDialog::SetParent(QWidget* window) { parent = window; }

void clFileSaveDialog::SetFileName(const char* text)
{
    if (const auto name = ui::FromUtf8(text))
        SetFileName(*name);
}

void clFileSaveDialog::SetFileName(const QString& text)
{
    if (GetPanel() != nullptr && !text.isNull())
        GetPanel()->selectFile(text);
}

void clFileSaveDialog::SetFileType(const char* extension)
{
    if (const auto type = ui::FromUtf8(extension))
        SetFileType(*type);
}

void clFileSaveDialog::SetFileType(const QString& extension)
{
    if (!extension.isEmpty())
        SetFileTypes({extension});
}

// --- clFileChooseDialog, clFileOpenDialog ------------------------------------------------------

bool clFileChooseDialog::Create() { return MakePanel(Kind::ChooseOne); }

bool clFileOpenDialog::Create() { return MakePanel(Kind::OpenSeveral); }

int clFileOpenDialog::GetCount() const { return static_cast<int>(Chosen().size()); }

QString clFileOpenDialog::GetPath(int index) const
{
    if (index < 0 || index >= GetCount())
        return QString();
    return Chosen().at(index);
}

bool clFileOpenDialog::GetPath(int index, char* buffer, int length) const
{
    const QString path = GetPath(index);
    if (path.isNull() || buffer == nullptr || length <= 0)
        return false;
    return ui::CopyUtf8(path, buffer, static_cast<std::size_t>(length));
}
