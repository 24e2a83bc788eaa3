component vantor_rig "A simulated drilling machine for vantor_card: axis switches, drill head, clamp and hold-down";

description """
Stands in for the machine's mechanics so that Vantor can run whole programs on a HAL-only rig:
limit and origin switches follow the axes' motor positions; the drill head moves under its valves
and drives its position switches and end-of-hole signal; the clamp and the hold-down answer their
valves with feedback after a delay. Heights are millimetres of the bit's tip above the plate.
""";

pin in float motor_pos_#[2];
pin out bit limit_pos_#[2];
pin out bit limit_neg_#[2];
pin out bit origin_#[2];
param rw float neg_limit_#[2] = -5000;
param rw float pos_limit_#[2] = 150000;
param rw float origin_from_#[2] = -1000;
param rw float origin_to_#[2] = 0;
param rw bit limits_high = 0 "electrical level of a made limit switch";

pin in bit fast_down;
pin in bit slow_down;
pin in bit fast_up;
pin in bit slow_up;
pin in bit feed_pause "holds a descent";
pin out bit at_top;
pin out bit at_slow_point;
pin out bit at_bottom;
pin out bit cycle_done "made once the bit, back from the bottom, is clear of the plate";
pin out float height;
pin out u32 holes "holes drilled since the rig came up";
param rw float top = 30;
param rw float slow_point = 3;
param rw float bottom = -8;
param rw float fast_rate = 200;
param rw float slow_rate = 20;

pin in bit clamp_valve;
pin out bit clamp_closed;
pin out bit clamp_open;
pin in bit hold_down_valve;
pin out bit hold_down_closed;
pin out bit hold_down_open;
param rw float pneumatic_delay = 0.2 "seconds a clamp or the hold-down takes to travel";

variable double h = 30;
variable int armed = 1;
variable int bottom_seen;
variable double clamp_t;
variable double hold_t;

function _ fp;
license "MIT";
author "Vantor";
option singleton yes;
;;

#include <rtapi_math.h>

static double head_speed(struct __comp_state *__comp_inst)
{
    if (fast_down || slow_down) {
        if (feed_pause) return 0;
        return -(fast_down ? fast_rate : slow_rate);
    }
    if (fast_up) return fast_rate;
    if (slow_up) return slow_rate;
    return 0;
}

static void step_head(struct __comp_state *__comp_inst, double dt)
{
    double v = head_speed(__comp_inst);
    h += v * dt;
    if (h > top) h = top;
    if (h < bottom) h = bottom;
    if (v < 0) cycle_done = 0;
    if (h > 0) armed = 1;
    if (h <= bottom && armed) { armed = 0; holes++; bottom_seen = 1; }
    if (bottom_seen && v > 0 && h >= slow_point) { bottom_seen = 0; cycle_done = 1; }
    height = h;
    at_top = h >= top - 0.5;
    at_slow_point = h <= slow_point;
    at_bottom = h <= bottom;
}

/* t runs from 0 (open) to the delay (closed) and back, following the valve. */
static void step_pneumatic(double *t, int valve, double delay, double dt, hal_bit_t *closed, hal_bit_t *open)
{
    *t += valve ? dt : -dt;
    if (*t < 0) *t = 0;
    if (*t > delay) *t = delay;
    *closed = *t >= delay;
    *open = *t <= 0;
}

FUNCTION(_)
{
    int i;
    for (i = 0; i < 2; i++) {
        double p = motor_pos(i);
        limit_pos(i) = (p >= pos_limit(i)) == limits_high;
        limit_neg(i) = (p <= neg_limit(i)) == limits_high;
        origin(i) = p >= origin_from(i) && p <= origin_to(i);
    }
    step_head(__comp_inst, fperiod);
    step_pneumatic(&clamp_t, clamp_valve, pneumatic_delay, fperiod, &clamp_closed, &clamp_open);
    step_pneumatic(&hold_t, hold_down_valve, pneumatic_delay, fperiod, &hold_down_closed, &hold_down_open);
}
