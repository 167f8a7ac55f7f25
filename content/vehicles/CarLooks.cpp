/*
 * Keeps one constant table of car proportions and gives it out either whole, as a span, or one row
 * at a time by name. Each row fills a CarLook by position, so its values must stay in the order
 * the fields are declared; two neighbouring floats swapped would still compile and only show as a
 * misshapen car. The table lives for the whole run and is read-only, so the spans and pointers
 * handed out stay valid and nobody needs to copy or free them. The numbers reach past the looks:
 * carPhysicsFor turns length × width × a density into mass, so the first row gives 4.78 × 1.92 ×
 * 180, about 1652 kg, and it picks out the name "Drift" for special handling.
 */
#include "content/vehicles/CarLooks.h"

namespace content {

namespace {

// The trim colours are shared between rows, so changing one recolours the trim of each car that
// names it in its last column; a car that needs its own shade needs a new constant.
constexpr engine::Color kBlackTrim{0.06f, 0.06f, 0.07f, 1};
constexpr engine::Color kGreyTrim{0.22f, 0.22f, 0.24f, 1};
constexpr engine::Color kChromeTrim{0.7f, 0.7f, 0.72f, 1};
// Slightly lighter than the black trim, with the same faint lean to blue, so the two stay distinct
// but close.
constexpr engine::Color kCarbonTrim{0.1f, 0.1f, 0.12f, 1};

using S = BodyStyle;
using W = Spoiler;

// clang-format off
constexpr CarLook kLooks[] = {
//   name           style      len   wid   base  track ride   nose  hood  belt  roof  deck  tail
//                                                           rearWin roofR roofF wind  roofW noseT tailT crown flare spoiler   stripes scoop  trim
    {"Mustang",     S::Muscle, 4.78f, 1.92f, 2.72f, 1.62f, 0.16f, 0.62f, 0.92f, 0.95f, 1.38f, 0.98f, 0.86f,
                                                             0.20f, 0.36f, 0.55f, 0.64f, 0.72f, 0.86f, 0.90f, 0.03f, 0.00f, W::Lip,     true,  true,  kBlackTrim},
    {"MercedesF1",  S::Formula,5.40f, 0.90f, 3.60f, 1.60f, 0.05f, 0.30f, 0.55f, 0.62f, 0.95f, 0.70f, 0.60f,
                                                             0.30f, 0.40f, 0.46f, 0.50f, 0.40f, 0.30f, 0.45f, 0.02f, 0.00f, W::BigWing, false, false, kCarbonTrim},
    {"Acura",       S::Super,  4.49f, 1.94f, 2.63f, 1.65f, 0.12f, 0.55f, 0.78f, 0.88f, 1.20f, 0.95f, 0.85f,
                                                             0.22f, 0.38f, 0.58f, 0.72f, 0.66f, 0.82f, 0.90f, 0.03f, 0.00f, W::Lip,     false, false, kBlackTrim},
    {"Koenisegg",   S::Super,  4.30f, 2.00f, 2.66f, 1.70f, 0.10f, 0.48f, 0.70f, 0.82f, 1.12f, 0.90f, 0.85f,
                                                             0.25f, 0.40f, 0.58f, 0.70f, 0.56f, 0.78f, 0.92f, 0.04f, 0.02f, W::BigWing, false, false, kCarbonTrim},
    {"Zonda",       S::Super,  4.43f, 2.05f, 2.73f, 1.72f, 0.10f, 0.50f, 0.72f, 0.80f, 1.14f, 0.92f, 0.88f,
                                                             0.30f, 0.42f, 0.58f, 0.70f, 0.50f, 0.72f, 0.80f, 0.05f, 0.03f, W::Wing,    false, false, kCarbonTrim},
    {"Mclaren",     S::Super,  4.51f, 1.91f, 2.67f, 1.66f, 0.11f, 0.52f, 0.75f, 0.85f, 1.20f, 0.93f, 0.90f,
                                                             0.24f, 0.38f, 0.58f, 0.70f, 0.60f, 0.80f, 0.92f, 0.03f, 0.00f, W::Lip,     false, false, kBlackTrim},
    {"Lamborghini", S::Super,  4.80f, 2.03f, 2.70f, 1.70f, 0.10f, 0.42f, 0.62f, 0.78f, 1.13f, 0.88f, 0.90f,
                                                             0.22f, 0.36f, 0.55f, 0.75f, 0.58f, 0.70f, 0.95f, 0.01f, 0.02f, W::Wing,    false, false, kBlackTrim},
    {"Ferrari",     S::Coupe,  4.60f, 1.95f, 2.65f, 1.66f, 0.12f, 0.60f, 0.80f, 0.88f, 1.21f, 0.95f, 0.90f,
                                                             0.20f, 0.35f, 0.56f, 0.68f, 0.62f, 0.80f, 0.88f, 0.05f, 0.01f, W::Lip,     false, false, kBlackTrim},
    {"Cammaro",     S::Muscle, 4.78f, 1.90f, 2.81f, 1.60f, 0.18f, 0.68f, 0.95f, 0.98f, 1.36f, 1.00f, 0.92f,
                                                             0.22f, 0.32f, 0.52f, 0.62f, 0.72f, 0.92f, 0.94f, 0.02f, 0.06f, W::Lip,     false, true,  kGreyTrim},
    {"Challenger",  S::Muscle, 5.02f, 1.92f, 2.95f, 1.60f, 0.15f, 0.75f, 1.00f, 1.02f, 1.45f, 1.04f, 0.95f,
                                                             0.20f, 0.30f, 0.55f, 0.64f, 0.74f, 0.95f, 0.95f, 0.02f, 0.00f, W::Lip,     false, true,  kChromeTrim},
    {"Aston",       S::Coupe,  4.75f, 1.94f, 2.80f, 1.62f, 0.12f, 0.60f, 0.84f, 0.90f, 1.28f, 0.98f, 0.92f,
                                                             0.18f, 0.33f, 0.55f, 0.66f, 0.64f, 0.78f, 0.86f, 0.04f, 0.00f, W::Lip,     false, false, kChromeTrim},
    {"Dodge",       S::Suv,    5.10f, 1.98f, 3.05f, 1.68f, 0.30f, 1.00f, 1.20f, 1.25f, 1.85f, 1.25f, 1.15f,
                                                             0.04f, 0.08f, 0.62f, 0.70f, 0.80f, 0.94f, 0.96f, 0.02f, 0.04f, W::None,    false, false, kChromeTrim},
    {"X5",          S::Suv,    4.92f, 1.94f, 2.97f, 1.64f, 0.24f, 0.85f, 1.05f, 1.10f, 1.72f, 1.12f, 1.05f,
                                                             0.06f, 0.16f, 0.60f, 0.70f, 0.74f, 0.86f, 0.90f, 0.04f, 0.00f, W::Lip,     false, false, kGreyTrim},
    {"Drift",       S::Coupe,  4.45f, 1.85f, 2.58f, 1.60f, 0.12f, 0.62f, 0.86f, 0.92f, 1.30f, 0.98f, 0.95f,
                                                             0.18f, 0.32f, 0.58f, 0.68f, 0.70f, 0.90f, 0.95f, 0.02f, 0.08f, W::BigWing, false, false, kCarbonTrim},
    {"Raptor",      S::Pickup, 5.90f, 2.19f, 3.70f, 1.86f, 0.36f, 1.10f, 1.32f, 1.40f, 2.00f, 1.30f, 1.25f,
                                                             0.42f, 0.45f, 0.66f, 0.74f, 0.80f, 0.95f, 0.98f, 0.02f, 0.10f, W::None,    false, false, kBlackTrim},
};
// clang-format on

}  // namespace

// The span takes its length from the array, so an added row is counted without further edits.
// Inserting or reordering rows shifts the index of those after them, which matters to callers that
// pair looks with another list by position.
std::span<const CarLook> carLooks() { return kLooks; }

// Scans the rows from the top and compares whole names, case included, so "drift" does not find
// "Drift". If two rows shared a name, the first would win. The comparison reads each row's name as
// a C string, so no row may leave it null.
const CarLook* findLook(std::string_view name) {
    // The loop variable has to be a reference: the address returned is that of the table's own
    // row, while a copy would be gone once the loop ends.
    for (const CarLook& look : kLooks)
        if (name == look.name) return &look;
    // An unknown name is an ordinary result here, so callers check the pointer before
    // dereferencing it, for instance to pass the look to carPhysicsFor, which takes a reference.
    return nullptr;
}

}  // namespace content
