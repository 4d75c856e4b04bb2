#include "app/TableSource.h"

#include <algorithm>
#include <limits>

#include "app/TableFeeds.h"
#include "graph/FileViews.h"

namespace {
// A slow answer to the growth question spaces the next ones out: the server spends at most a
// tenth of its time on them, whatever the table.
constexpr int kGrowthShare = 10;
}  // namespace

TTableSource::TTableSource(TTableAddress address, TCredentials credentials, TTableSettings settings)
    : Client(std::move(address), std::move(credentials), settings.Limits),
      TableSettings(settings),
      GrowthChannel(NewChannel()) {
    GrowthTimer.setSingleShot(true);
    QObject::connect(&GrowthTimer, &QTimer::timeout, [this] { AskGrowth(); });
}

TTableSource::~TTableSource() = default;

void TTableSource::Describe(std::function<void(const QString& error)> done) {
    Client.Describe([this, done = std::move(done)](TTableDescription description) {
        if (!description.Error.isEmpty()) {
            done(description.Error);
            return;
        }
        Described = std::move(description);
        const TTableLayout& layout = Described.Layout;
        TColumnStore names;
        names.Names.push_back(layout.Time.Name);
        for (const TTableColumn& column : layout.Values) {
            names.Names.push_back(column.Name);
        }
        names.Columns.resize(names.Names.size());
        NamesFile = std::make_shared<TDataFile>(Address().Database + "." + Address().Table,
                                                std::move(names));
        SetCurveSource(*NamesFile, shared_from_this());
        ScheduleGrowth();
        done({});
    });
}

std::optional<TValueRange> TTableSource::ExtentOf(std::size_t column) const {
    const TTableExtent& extent = Described.Extent;
    if (column == 0) {
        return extent.Rows > 0 ? std::optional(extent.Time) : std::nullopt;
    }
    const TColumnExtent& values = extent.Columns.at(column - 1);
    return values.Rows > 0 ? std::optional(values.Values) : std::nullopt;
}

QString TTableSource::ShownName() const {
    return QStringLiteral("la table ") + TableName(Address()) + QStringLiteral(" sur ") +
           ServerName(Address().Server);
}

QString TTableSource::Title() const {
    return TableName(Address());
}

std::unique_ptr<TCurveFeed> TTableSource::Feed(const TCurve& curve, std::function<void()> changed) {
    if (curve.XColumn == 0 && curve.YColumn != 0) {
        return std::make_unique<TTimeFeed>(shared_from_this(), curve.YColumn, curve.XOffset,
                                           std::move(changed));
    }
    return std::make_unique<TPairFeed>(shared_from_this(), curve.XColumn, curve.YColumn,
                                       std::move(changed));
}

void TTableSource::Join(TTableFeed& feed) {
    Feeds.push_back(&feed);
}

void TTableSource::Leave(TTableFeed& feed) {
    std::erase(Feeds, &feed);
}

void TTableSource::ScheduleGrowth() {
    if (TableSettings.FollowMs <= 0) {
        return;
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(GrowthAnswered - GrowthAsked);
    const long long share = took.count() * kGrowthShare;
    GrowthTimer.start(int(std::clamp<long long>(share, TableSettings.FollowMs, 3600 * 1000)));
}

void TTableSource::AskGrowth() {
    if (!Shown()) {
        ScheduleGrowth();  // nobody to show the rows to, for now
        return;
    }
    const TTableExtent& extent = Described.Extent;
    const double after =
        extent.Rows > 0 ? extent.Time.Max : -std::numeric_limits<double>::infinity();
    GrowthAsked = std::chrono::steady_clock::now();
    Client.Growth(GrowthChannel, after, [this, after](TGrowthAnswer answer) {
        GrowthAnswered = std::chrono::steady_clock::now();
        Grew(answer, after);
        ScheduleGrowth();
    });
}

void TTableSource::Grew(const TGrowthAnswer& answer, double previousEnd) {
    if (!answer.Error.isEmpty()) {
        for (TTableFeed* feed : Feeds) {
            feed->Unanswered(answer.Error);
        }
        return;
    }
    if (answer.Added.Rows == 0) {
        for (TTableFeed* feed : Feeds) {
            feed->Retry();
        }
        return;
    }
    Described.Extent = MergedExtent(Described.Extent, answer.Added);
    for (TTableFeed* feed : Feeds) {
        feed->Grew(previousEnd);
    }
    NotifyFileGrew(*NamesFile);
}
