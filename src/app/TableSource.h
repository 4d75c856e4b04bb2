// A table opened in the program: its client, its description, the file of its column names that
// the windows' curves name, and the feeds that draw those curves from the server. It follows the
// table: every few seconds it asks for the rows added after the newest time it knows, and the
// windows' full views grow with them.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/DataFile.h"
#include "graph/CurveFeed.h"
#include "remote/ClickHouseTable.h"

class TTableFeed;

// How a table is followed and read.
struct TTableSettings {
    TQueryLimits Limits;
    // How often the rows added are asked for, at the least; 0: never.
    int FollowMs = 5000;
    // The most pairs a phase curve draws: beyond, the first row of each of as many steps of time.
    std::uint64_t PairBudget = std::uint64_t(1) << 20;
};

class TTableSource : public TCurveSource, public std::enable_shared_from_this<TTableSource> {
  public:
    TTableSource(TTableAddress address, TCredentials credentials, TTableSettings settings);
    ~TTableSource() override;

    // Describes the table. Once it is, its file of names is made and given this source, and
    // `done` is told with no error; else with the French message, and nothing is made.
    void Describe(std::function<void(const QString& error)> done);
    // The file of the table's column names, the time first, then the columns the address
    // draws; none before the description. Its columns hold no values.
    const std::shared_ptr<TDataFile>& Names() const { return NamesFile; }
    const TTableDescription& Description() const { return Described; }
    const TTableAddress& Address() const { return Client.Address(); }
    TClickHouseTable& Table() { return Client; }
    // A channel of the table's client no one else uses.
    int NewChannel() { return ++LastChannel; }
    // The extremes of column `column` of the names file; none for a column without a value.
    std::optional<TValueRange> ExtentOf(std::size_t column) const;
    const TTableSettings& Settings() const { return TableSettings; }
    // Whether a window shows a curve of the table.
    bool Shown() const { return !Feeds.empty(); }

    // "la table default.t sur 127.0.0.1:8123", for the main window's caption.
    QString ShownName() const;
    QString Title() const override;
    std::unique_ptr<TCurveFeed> Feed(const TCurve& curve, std::function<void()> changed) override;

    // A feed joins the source's for as long as it lives, to be told of growth.
    void Join(TTableFeed& feed);
    void Leave(TTableFeed& feed);

  private:
    void ScheduleGrowth();
    void AskGrowth();
    void Grew(const TGrowthAnswer& answer, double previousEnd);

    TClickHouseTable Client;
    TTableSettings TableSettings;
    TTableDescription Described;
    std::shared_ptr<TDataFile> NamesFile;
    std::vector<TTableFeed*> Feeds;
    int LastChannel = 0;
    int GrowthChannel = 0;
    QTimer GrowthTimer;
    std::chrono::steady_clock::time_point GrowthAsked;
    std::chrono::steady_clock::time_point GrowthAnswered;
};
