// How each car model looks: proportions, body style, cabin, wheel base and
// track, the extras that make it recognisable (wing, stripes, scoop, flares,
// bed), one row per car. The car meshes are built from these rows, and the
// vehicle templates place wheels and colliders by them.
//
// Lengths are metres; heights are above the ground with the car at rest and
// its body at the lowest body height of its car data; stations along the car
// are fractions of its length from the tail (0) to the nose (1).
#pragma once

#include <span>
#include <string_view>

#include "platform/math/Types.h"

namespace content {

enum class BodyStyle {
    Coupe,    // front-engined coupe or GT
    Muscle,   // long hood, short deck, upright front
    Super,    // mid-engined supercar: cab forward, low nose
    Formula,  // open-wheel single-seater
    Suv,      // tall greenhouse to the tail
    Pickup,   // cab and open bed
};

enum class Spoiler { None, Lip, Wing, BigWing };

struct CarLook {
    const char* name;
    BodyStyle style;
    float length, width;      // (m) overall, body only
    float wheelBase, track;   // (m) axle to axle, wheel centre to wheel centre across
    float rideHeight;         // (m) underside of the body
    float noseHeight, hoodHeight, beltHeight, roofHeight, deckHeight, tailHeight;  // (m)
    // Cabin stations (fractions of the length, tail = 0): base of the rear
    // window, rear and front edges of the roof, base of the windscreen.
    float rearWindowBase, roofRear, roofFront, windshieldBase;
    float roofWidth;  // fraction of the body width at the roof
    float noseTaper, tailTaper;  // fraction of the width left at the nose and tail (plan view)
    float crown;      // (m) how much the hood and roof bulge at the centre line
    float flare;      // (m) wheel-arch flares beyond the body side
    Spoiler spoiler;
    bool stripes;     // twin stripes over the car
    bool hoodScoop;
    engine::Color trim;  // grille, bumpers and sills
};

// Every look, in the order of the templates.
std::span<const CarLook> carLooks();
// The look of a car name; nullptr when there is none.
const CarLook* findLook(std::string_view name);

}  // namespace content
