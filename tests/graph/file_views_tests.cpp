// The views of a file: each subscriber of a file is told of its changes in the order it
// subscribed, for as long as its subscription lasts, also when views come and go while they are
// told.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataFile.h"
#include "graph/FileViews.h"

namespace {

std::shared_ptr<TDataFile> MakeFile(const std::string& name) {
    return std::make_shared<TDataFile>(name, TColumnStore{{"t"}, std::vector<TDdoubleColl>(1)});
}

// Writes what it is told to a shared log, then does what a case asks of it.
class TLoggingView : public TFileView {
  public:
    TLoggingView(std::string name, std::vector<std::string>& log)
        : Name(std::move(name)), Log(log) {}

    void OnFileGrew(const TDataFile& file) override { Told("grew " + file.FileName()); }
    std::vector<std::string> OnFileReloaded(
        const TDataFile& previous, const std::shared_ptr<const TDataFile>& reloaded) override {
        Told("reloaded " + previous.FileName() + " as " + reloaded->FileName());
        return {};
    }
    void OnFileUnreadable(const TDataFile& file, TFileTrouble) override {
        Told("unreadable " + file.FileName());
    }

    std::function<void()> Then;

  private:
    void Told(const std::string& what) {
        Log.push_back(Name + ": " + what);
        if (Then) {
            std::exchange(Then, {})();
        }
    }

    std::string Name;
    std::vector<std::string>& Log;
};

TEST(FileViews, EachSubscriberIsToldOfItsFileInTheOrderItSubscribed) {
    std::vector<std::string> log;
    const std::shared_ptr<TDataFile> f = MakeFile("f");
    const std::shared_ptr<TDataFile> g = MakeFile("g");
    TLoggingView a("a", log), b("b", log), c("c", log);
    {
        const TFileSubscription bOnF(f, b), aOnF(f, a), cOnG(g, c);
        NotifyFileGrew(*f);
        NotifyFileUnreadable(*g, TFileTrouble::Missing);
        NotifyFileReloaded(*f, g);
    }
    // Their subscriptions over, nobody is told.
    NotifyFileGrew(*f);
    NotifyFileGrew(*g);
    EXPECT_EQ(log, (std::vector<std::string>{"b: grew f", "a: grew f", "c: unreadable g",
                                             "b: reloaded f as g", "a: reloaded f as g"}));
}

// Views a, b and c subscribed to f in turn; what a does once told, while b and c are still to
// be told.
struct TViews {
    std::vector<std::string> Log;
    std::shared_ptr<TDataFile> F = MakeFile("f");
    std::shared_ptr<TDataFile> G = MakeFile("g");
    TLoggingView A{"a", Log}, B{"b", Log}, C{"c", Log}, D{"d", Log};
    TFileSubscription AOnF{F, A}, BOnF{F, B}, COnF{F, C}, Other;
};

TEST(FileViews, ViewsThatComeAndGoWhileToldAreToldOfWhatTheyHold) {
    struct TCase {
        const char* What;
        std::function<void(TViews&)> AThen;
        std::vector<std::string> Expected;  // after f grew twice, then g once
    };
    const TCase cases[] = {
        {"c leaves: it is told no more",
         [](TViews& v) { v.COnF = TFileSubscription(); },
         {"a: grew f", "b: grew f", "a: grew f", "b: grew f"}},
        {"a leaves",
         [](TViews& v) { v.AOnF = TFileSubscription(); },
         {"a: grew f", "b: grew f", "c: grew f", "b: grew f", "c: grew f"}},
        {"a moves to g, as a window to its file read again",
         [](TViews& v) { v.AOnF = TFileSubscription(v.G, v.A); },
         {"a: grew f", "b: grew f", "c: grew f", "b: grew f", "c: grew f", "a: grew g"}},
        {"d joins: from the next change on",
         [](TViews& v) { v.Other = TFileSubscription(v.F, v.D); },
         {"a: grew f", "b: grew f", "c: grew f", "a: grew f", "b: grew f", "c: grew f",
          "d: grew f"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TViews v;
        v.A.Then = [&] { c.AThen(v); };
        NotifyFileGrew(*v.F);
        NotifyFileGrew(*v.F);
        NotifyFileGrew(*v.G);
        EXPECT_EQ(v.Log, c.Expected);
    }
}

}  // namespace
