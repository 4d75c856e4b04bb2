// Columns and a scratch current directory for in-process tests.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <initializer_list>

#include "ColumnStore.h"

inline TDdoubleColl Column(std::initializer_list<double> values) {
    TDdoubleColl c;
    for (double v : values) {
        c.Add(v);
    }
    return c;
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
