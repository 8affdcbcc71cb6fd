// Saving and opening the largest project there is: a 4100-series controller with twelve slots,
// every one taken, as the new-project and add-module commands build it.
//
// BM_ManyTagsOpen_Pairs opens that project with 100,000 tags more, made three ways: each at an
// address and with a name of its own, all at one address, all of one name. Only files from
// elsewhere hold such tags, but their load must stay linear: the shared ones are given against
// the distinct as the median ratio of alternating opens (address_of_distinct, name_of_distinct),
// with the largest ratio beside it.

#include "CDataCenter.h"
#include "CProjectLoader.h"
#include "ConfigFiles.h"
#include "ResultCodes.h"
#include "TypeIds.h"

#include "FilledProject.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

class LargestProjectFile : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override
    {
        // Fixtures exist before main sets the program folder: the model is made here.
        model_ = std::make_unique<CDataCenter>();
        if (!folder_.isValid() || !FilledProject::BuildLargestProject(*model_)) {
            state.SkipWithError("the project could not be built");
            return;
        }
        path_ = folder_.filePath(QStringLiteral("largest.pelx"));
        if (!model_->SaveProject(path_))
            state.SkipWithError("the project could not be saved");
    }

protected:
    void Report(benchmark::State& state) const
    {
        state.counters["tags"] = static_cast<double>(model_->Tags.size());
        state.counters["file_kB"] = static_cast<double>(QFileInfo(path_).size()) / 1024.0;
    }

    QTemporaryDir folder_;
    std::unique_ptr<CDataCenter> model_;
    QString path_;
};

BENCHMARK_DEFINE_F(LargestProjectFile, Save)(benchmark::State& state)
{
    for (auto _ : state) {
        if (!model_->SaveProject(path_)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    Report(state);
}

BENCHMARK_DEFINE_F(LargestProjectFile, Open)(benchmark::State& state)
{
    CDataCenter opened; // the main frame keeps one model; every open starts from its reset
    CProjectLoader loader(opened);
    for (auto _ : state) {
        if (loader.LoadProject(path_, 0) != kS_OK) {
            state.SkipWithError("open failed");
            return;
        }
        benchmark::DoNotOptimize(opened.Tags.data());
    }
    Report(state);
}

BENCHMARK_REGISTER_F(LargestProjectFile, Save)->Unit(benchmark::kMillisecond);
BENCHMARK_REGISTER_F(LargestProjectFile, Open)->Unit(benchmark::kMillisecond);

// ---- many tags that share an address or a name ----

constexpr int kManyTags = 100000;
constexpr int kOpenPairs = 5;

enum class Sharing { None, Address, Name };

QString manyTagsName(Sharing sharing, int i)
{
    return sharing == Sharing::Name ? QStringLiteral("Shared") : QStringLiteral("Many_%1").arg(i);
}

QString manyTagsAddress(Sharing sharing, int i)
{
    return QStringLiteral("0.%1.2.3.0").arg(sharing == Sharing::Address ? 1000 : 1000 + i);
}

// The largest project with the tags added, saved under the name; empty when it could not be made.
QString savedManyTags(const QTemporaryDir& folder, Sharing sharing, const QString& name)
{
    CDataCenter model;
    if (!FilledProject::BuildLargestProject(model))
        return {};
    for (int i = 0; i < kManyTags; ++i) {
        TagRecord tag;
        tag.Construct(manyTagsName(sharing, i), QString(), QStringLiteral("IR_LONG"), RegisterType::Base + 13,
                      manyTagsAddress(sharing, i), 0, 13, 2);
        model.Tags.push_back(std::move(tag));
    }
    const QString path = folder.filePath(name);
    return model.SaveProject(path) ? path : QString();
}

double openMilliseconds(const QString& path)
{
    CDataCenter opened;
    CProjectLoader loader(opened);
    const auto start = std::chrono::steady_clock::now();
    if (loader.LoadProject(path, 0) != kS_OK)
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_ManyTagsOpen_Pairs(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString distinct = savedManyTags(folder, Sharing::None, QStringLiteral("distinct.pelx"));
    const QString oneAddress = savedManyTags(folder, Sharing::Address, QStringLiteral("one-address.pelx"));
    const QString oneName = savedManyTags(folder, Sharing::Name, QStringLiteral("one-name.pelx"));
    if (distinct.isEmpty() || oneAddress.isEmpty() || oneName.isEmpty()) {
        state.SkipWithError("the projects could not be saved");
        return;
    }
    std::vector<double> distinctMs, addressRatios, nameRatios;
    for (auto _ : state) {
        for (int pair = 0; pair < kOpenPairs; ++pair) {
            distinctMs.push_back(openMilliseconds(distinct));
            addressRatios.push_back(openMilliseconds(oneAddress) / distinctMs.back());
            nameRatios.push_back(openMilliseconds(oneName) / distinctMs.back());
        }
    }
    if (*std::min_element(distinctMs.begin(), distinctMs.end()) <= 0 ||
        *std::min_element(addressRatios.begin(), addressRatios.end()) <= 0 ||
        *std::min_element(nameRatios.begin(), nameRatios.end()) <= 0) {
        state.SkipWithError("open failed");
        return;
    }
    state.counters["added_tags"] = kManyTags;
    state.counters["distinct_ms"] = median(distinctMs);
    state.counters["address_of_distinct"] = median(addressRatios);
    state.counters["address_of_distinct_max"] = *std::max_element(addressRatios.begin(), addressRatios.end());
    state.counters["name_of_distinct"] = median(nameRatios);
    state.counters["name_of_distinct_max"] = *std::max_element(nameRatios.begin(), nameRatios.end());
}

BENCHMARK(BM_ManyTagsOpen_Pairs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
