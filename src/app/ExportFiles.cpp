#include "app/ExportFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "framework/TextCodec.h"
#include "resources/Messages.h"

namespace {

void Report(const QString& caption, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().constData(), text.toUtf8().constData());
}

// The French message of a file that cannot be written, and the system's own words for the
// error after it, for a bug report.
void ReportWriteError(const std::string& path, int error) {
    Report(WriteErrorCaption(), WriteErrorText(path, error));
    std::fprintf(stderr, "%s: %s\n", path.c_str(), std::strerror(error));
}

void PrintLine(const std::string& text, std::FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

// What a run that stopped while its pictures were being put in place leaves: those in place.
void ReportPlaced(const std::vector<std::string>& placed, std::size_t count) {
    if (placed.empty()) {
        Report(WriteErrorCaption(), QStringLiteral("Aucune image n'a été écrite"));
        return;
    }
    Report(WriteErrorCaption(),
           placed.size() == 1
               ? QStringLiteral("1 image sur %1 a été écrite avant l'erreur :").arg(count)
               : QStringLiteral("%1 images sur %2 ont été écrites avant l'erreur :")
                     .arg(placed.size())
                     .arg(count));
    for (const std::string& path : placed) {
        PrintLine(path, stderr);
    }
}

// Puts `file` in place, after the files `placed` of identities `written`, and adds it to them.
// False, with the message written, when it cannot be.
bool Place(TPendingFile& file, std::vector<std::string>& placed,
           std::vector<TFileIdentity>& written) {
    // Two names of one run that lead to one file (a file system that folds or cuts names): the
    // second would replace the first.
    const std::optional<TFileIdentity> there = FileIdentityOf(file.Path(), false);
    const auto earlier = there ? std::find(written.begin(), written.end(), *there) : written.end();
    if (earlier != written.end()) {
        Report(WriteErrorCaption(), QStringLiteral("L'image ") + DecodeText(file.Path()) +
                                        QStringLiteral(" remplacerait l'image ") +
                                        DecodeText(placed[std::size_t(earlier - written.begin())]) +
                                        QStringLiteral(" que l'exportation vient d'écrire"));
        return false;
    }
    if (const int error = file.Commit(); error != 0) {
        ReportWriteError(file.Path(), error);
        return false;
    }
    placed.push_back(file.Path());
    written.push_back(file.Identity());
    return true;
}

}  // namespace

bool TExportFiles::MayWrite(const std::vector<std::string>& targets) const {
    const std::optional<TFileIdentity> data = FileIdentityOf(DataFile, true);
    if (!data) {
        return true;
    }
    for (const std::string& target : targets) {
        // The name itself, not what a link there leads to: a link is replaced, never written
        // through.
        if (FileIdentityOf(target, false) == data) {
            Report(CallErrorCaption(), QStringLiteral("L'image ") + DecodeText(target) +
                                           QStringLiteral(" remplacerait le fichier de données ") +
                                           DecodeText(DataFile) +
                                           QStringLiteral(" : aucune image n'est écrite"));
            return false;
        }
    }
    return true;
}

bool TExportFiles::Add(const std::string& path, const QByteArray& bytes) {
    TPendingFile file;
    // Every format writes something: nothing means the encoder failed, for want of memory.
    const int error = bytes.isEmpty()
                          ? ENOMEM
                          : file.Write(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              std::size_t(bytes.size())});
    if (error != 0) {
        ReportWriteError(path, error);
        Report(WriteErrorCaption(),
               QStringLiteral("Aucune image n'a été écrite : les fichiers en place sont "
                              "inchangés"));
        Pending.clear();
        return false;
    }
    Pending.push_back(std::move(file));
    return true;
}

bool TExportFiles::Commit() {
    std::vector<std::string> placed;
    std::vector<TFileIdentity> written;
    for (TPendingFile& file : Pending) {
        if (!Place(file, placed, written)) {
            std::fflush(stdout);
            ReportPlaced(placed, Pending.size());
            Pending.clear();
            return false;
        }
        PrintLine(file.Path(), stdout);
    }
    std::fflush(stdout);
    Pending.clear();
    return true;
}
