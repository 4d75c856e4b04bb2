// Columns and a scratch current directory for in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/ColumnStore.h"
#include "data/DataFile.h"
#include "data/Loader.h"

inline TDdoubleColl Column(std::initializer_list<double> values) {
    TDdoubleColl c;
    for (double v : values) {
        c.Add(v);
    }
    return c;
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A loaded file of the named columns, Names[i] naming Columns[i], as the windows are given one.
inline std::shared_ptr<const TDataFile> DataFileOf(std::vector<std::string> names,
                                                   std::vector<TDdoubleColl> columns) {
    return std::make_shared<const TDataFile>("test.txt",
                                             TColumnStore{std::move(names), std::move(columns)});
}

// The file that `text` is, read as the program reads one (as a table when the original format
// refuses it), how it was read included.
inline std::shared_ptr<const TDataFile> DataFileOfText(std::string_view text) {
    TLoadResult read = ReadDataText(text);
    EXPECT_EQ(read.Status, TLoadStatus::Ok) << read.Detail;
    return std::make_shared<const TDataFile>("test.csv", std::move(read.Store),
                                             std::move(read.Reading));
}

// A fresh temporary directory as the current directory, for as long as the object lives.
class TScratchDir {
  public:
    TScratchDir() : Previous(QDir::currentPath()) {
        EXPECT_TRUE(Dir.isValid());
        QDir::setCurrent(Dir.path());
    }
    ~TScratchDir() { QDir::setCurrent(Previous); }

    QString Path(const QString& name) const { return Dir.filePath(name); }
    // The directory's entries, hidden ones included.
    QStringList Entries() const {
        return QDir(Dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

  private:
    QString Previous;
    QTemporaryDir Dir;
};
