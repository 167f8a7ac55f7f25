/*
 * Pins the wheel and vehicle catalogues to literal values: names, prices, spring and damper
 * figures, resource paths and iteration order. Each test gets a fresh TestGame and then reaches
 * the catalogues through their singletons, so ownership can be checked both on the record and in
 * the preferences behind it. Buying goes through setIsBuyed(), which has to show up in the store
 * and survive a restart. The lookups are also tried with values just outside their range, where
 * they answer with null or an empty optional.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/vehicle/Vehicles.h"
#include "game/vehicle/Wheels.h"
#include "platform/log/Trace.h"
#include "support/GameFixture.h"

using game::DiskOrTyre;
using game::Vehicles;
using game::Wheels;

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    testing_support::TestGame g;
};

TEST_F(CatalogueTest, AFreshInstallOwnsTwoDisksAndTwoTyres) {
    // The recorder has to exist before the first Instance() call of the test, because the purchase
    // keys are written while the catalogue is being built.
    engine::TraceRecorder rec;
    Wheels& w = Wheels::Instance();
    // Building the catalogue writes exactly the four purchase keys.
    EXPECT_EQ(rec.ofType("prefs").size(), 4u);
    // The fallback of -1 keeps a missing key apart from a stored 0, so either one fails the
    // comparison with 1.
    for (const char* key : {"0buyed", "1buyed", "Summerbuyed", "Winterbuyed"}) EXPECT_EQ(g.prefs.getInt(key, -1), 1) << key;

    for (const auto& [name, disk] : w.disks) EXPECT_EQ(disk->IsBuyed(), name == "0" || name == "1") << name;
    for (const auto& [name, tyre] : w.tyres) EXPECT_EQ(tyre->IsBuyed(), tyre->wheelIndex < 2) << name;

    // Built once per process: asking again writes nothing more.
    engine::TraceRecorder again;
    EXPECT_EQ(&Wheels::Instance(), &w);
    EXPECT_TRUE(again.ofType("prefs").empty());
}

TEST_F(CatalogueTest, ABoughtDiskIsOwnedForEveryCarAndAfterARestart) {
    // find() gives a pointer to the map's shared_ptr, or null for an unknown name. That is why the
    // result is asserted first and dereferenced twice afterwards.
    const std::shared_ptr<game::Disks>* disk = Wheels::Instance().disks.find("12");
    ASSERT_NE(disk, nullptr);
    EXPECT_FALSE((*disk)->IsBuyed());
    (*disk)->setIsBuyed(true);
    EXPECT_EQ(g.prefs.getInt("12buyed", 0), 1);

    // The disk is looked up again after the restart instead of through the old pointer, so the
    // answer comes from the current catalogue. Disk 13 is the control: buying 12 must not mark its
    // neighbour.
    g.restartProcess();
    EXPECT_TRUE((*Wheels::Instance().disks.find("12"))->IsBuyed());
    EXPECT_FALSE((*Wheels::Instance().disks.find("13"))->IsBuyed());
}

TEST_F(CatalogueTest, DisksAreNumberedWithTheirPricesPathsAndTables) {
    const Wheels& w = Wheels::Instance();
    ASSERT_EQ(w.disks.size(), 45u);
    // Counts along with the iteration, so the map must yield numeric order. Sorting by text would
    // put "10" straight after "1" and fail at the third entry.
    int n = 0;
    for (const auto& [name, d] : w.disks) {
        SCOPED_TRACE(name);
        const std::string number = std::to_string(n);
        EXPECT_EQ(name, number);
        EXPECT_EQ(d->Name, number);
        EXPECT_EQ(d->iconPath, "Wheels/Sprites/Disk" + number);
        EXPECT_EQ(d->wheelObjectPath, "Wheels/Prefabs/Disk_" + number);
        EXPECT_EQ(d->currencyType, game::Enums::Currency::Money);
        ++n;
    }
    struct Cell {
        const char* name;
        int price, spring, damper;
    };
    // Samples both ends and some rows between. Prices do not simply rise with the number: 27 costs
    // 5500 and 28 costs 5100.
    for (const Cell& c : {Cell{"0", 500, 1000, 236}, Cell{"1", 650, 6530, 650}, Cell{"2", 800, 1230, 210},
                          Cell{"3", 1000, 6512, 135}, Cell{"4", 1100, 6512, 680}, Cell{"27", 5500, 6512, 680},
                          Cell{"28", 5100, 6512, 680}, Cell{"44", 10000, 6512, 680}}) {
        const auto& d = *w.disks.find(c.name);
        EXPECT_EQ(d->Price, c.price) << c.name;
        EXPECT_EQ(d->Spring, c.spring) << c.name;
        EXPECT_EQ(d->Damper, c.damper) << c.name;
    }
}

TEST_F(CatalogueTest, TyresInTheirOrder) {
    struct Tyre {
        const char* name;
        int price, spring, damper;
    };
    const Tyre expected[] = {{"Summer", 2000, 1000, 236},     {"Winter", 6000, 6530, 650}, {"Race", 1000, 1230, 210},
                             {"Tarvell", 15000, 6512, 135},   {"Michelin", 2500, 6512, 680},
                             {"Autumn", 200, 6512, 680},      {"StreamSide", 630, 6512, 680},
                             {"Russian", 5000, 6512, 680},    {"Spring", 5000, 6512, 680}};
    const Wheels& w = Wheels::Instance();
    // Must stay fatal: the loop below indexes expected[n], and a tenth tyre would read past the
    // array.
    ASSERT_EQ(w.tyres.size(), 9u);
    EXPECT_EQ(w.tyreCount, 9);
    int n = 0;
    for (const auto& [name, t] : w.tyres) {
        const Tyre& e = expected[n];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(name, e.name);
        EXPECT_EQ(t->wheelIndex, n);
        EXPECT_EQ(t->Price, e.price);
        EXPECT_EQ(t->Spring, e.spring);
        EXPECT_EQ(t->Damper, e.damper);
        EXPECT_EQ(t->iconPath, "Wheels/Sprites/Tyre" + std::to_string(n));
        EXPECT_EQ(t->wheelObjectPath, "Wheels/Prefabs/Tyre_" + std::to_string(n));
        ++n;
    }
}

TEST_F(CatalogueTest, GetDiskorWheelHandsOutFreshMapsOfTheSameRecords) {
    const Wheels& w = Wheels::Instance();
    for (DiskOrTyre kind : {DiskOrTyre::Disk, DiskOrTyre::Tyre}) {
        std::optional<game::WheelMap> a = w.getDiskorWheel(kind);
        std::optional<game::WheelMap> b = w.getDiskorWheel(kind);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->size(), kind == DiskOrTyre::Disk ? 45u : 9u);
        ASSERT_EQ(a->size(), b->size());
        // The two maps are walked in step with only ib checked against its end, which relies on
        // the equal sizes asserted just above.
        auto ia = a->begin();
        for (auto ib = b->begin(); ib != b->end(); ++ia, ++ib) {
            EXPECT_EQ(ia->first, ib->first);
            EXPECT_EQ(ia->second.get(), ib->second.get());  // the records are shared
        }
        // Changing one map leaves the other and the catalogue as they were.
        a->add("extra", nullptr);
        EXPECT_EQ(a->size(), b->size() + 1);
    }
    // The handed-out map points at the catalogue's own record, so a change made to a record
    // through it is seen by other holders too.
    EXPECT_EQ(w.getDiskorWheel(DiskOrTyre::Tyre)->begin()->second.get(), w.tyres.begin()->second.get());
    EXPECT_FALSE(w.getDiskorWheel(static_cast<DiskOrTyre>(2)).has_value());
    EXPECT_FALSE(w.getDiskorWheel(static_cast<DiskOrTyre>(-1)).has_value());
}

TEST_F(CatalogueTest, VehicleDisplayNamesByNumber) {
    const Vehicles& v = Vehicles::instance();
    // Sixteen names take the numbers 0 to 15, so 16 and -1 below are the first values outside on
    // either side.
    EXPECT_EQ(v.vehicleNameMap.size(), 16u);
    ASSERT_NE(v.getByIndex(3), nullptr);
    EXPECT_EQ(*v.getByIndex(3), "BMW X5");
    EXPECT_EQ(*v.getByIndex(0), "Acura");
    EXPECT_EQ(*v.getByIndex(13), "Renault Duster");
    EXPECT_EQ(*v.getByIndex(15), "Saleen");
    EXPECT_EQ(v.getByIndex(16), nullptr);
    EXPECT_EQ(v.getByIndex(-1), nullptr);
}

}  // namespace
