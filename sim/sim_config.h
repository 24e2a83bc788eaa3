// What the simulated machine is built like: axis geometry, drill head, pneumatics, wiring.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vantor {

// Switch positions are physical machine positions in pulses, i.e. the card's counter before any
// SetPos. A switch is "made" while the axis stands inside its range.
struct SimAxisGeometry {
    double negativeLimit = -3000;    // negative limit switch made at or below this
    double positiveLimit = 120000;   // positive limit switch made at or above this
    double originFrom = -1000;       // origin switch made inside [originFrom, originTo]
    double originTo = 0;
    int homeDirection = -1;          // where HMove runs with a positive speed
    bool limitSwitchesHigh = false;  // electrical level of a made limit switch
    double startPosition = 20000;    // where the axis stands when the machine is switched on
};

// The drilling unit: a double-acting feed cylinder with closed-centre valves. Heights are the
// bit's tip in millimetres above the plate surface (negative: in the plate); rates in mm/s. The
// stroke runs from `top` (retracted) down to `bottom` (through the plate).
struct SimDrillHead {
    double top = 30;             // end of the retract stroke; where the head stands at power-on
    double topSwitchBand = 0.5;  // "at top" made while the head is within this of `top`
    double slowPoint = 3;        // "slow point" cam made from here down to the bottom
    double bottom = -8;          // end of the feed stroke; "at bottom" switch made here
    double fastRate = 200;
    double slowRate = 20;
};

// The plate under the photoelectric sensor, in physical pulses of X and Y.
struct SimPlate {
    double xFrom = 0;
    double xTo = 0;
    double yFrom = 0;
    double yTo = 0;
};

// Which port carries which function and at which electrical levels the machine was wired. The
// masks have the layout of MachineParams; the level masks are those the machine really has, so a
// program that reads with other level masks sees those bits inverted, as on the real card.
struct SimWiring {
    std::array<std::int32_t, kInputMaskEntries> inputMask{};
    std::array<std::int32_t, kOutputMaskEntries> outputMask{};
    std::uint32_t inputLevelMask = 0xFFFFFF;
    std::uint32_t outputLevelMask = 0xFFFF;
};

struct SimMachineConfig {
    std::array<SimAxisGeometry, 2> axes{};
    SimDrillHead head{};
    std::int64_t clampDelayUs = 300000;     // clamp feedback follows its valve after this
    std::int64_t holdDownDelayUs = 300000;  // hold-down feedback likewise
    std::optional<SimPlate> plate;
    SimWiring wiring{};
    std::int64_t stepUs = 1000;  // longest physics step; advance() splits longer spans
    int initWord = 1;            // what Init reports in its int
};

// The wiring of the machine the parameters describe: the program and the simulator then agree
// on every port and level.
SimWiring WiringFrom(const MachineParams& params, const AdvancedSettings& advanced);

// The default machine, wired as the parameters say, with limit switches at the level the axis
// parameters declare.
SimMachineConfig MachineFor(const MachineParams& params, const AdvancedSettings& advanced);

} // namespace vantor
