component vantor_card "Vantor's motion card: two step axes, 16 inputs and 16 outputs, commanded through pins";

description """
Holds the card's semantics in the servo thread so that the operator program (HalCard) only writes
a command and waits for its acknowledgement. A command is the cmd-* pins plus a new cmd-seq; the
component runs it, updates every status pin and only then copies cmd-seq to cmd-ack.

Positions are pulses. motor-pos-N is the axis's physical position for a step generator in
position mode (scale 1 step per pulse); counter-N is what the program reads (motor position plus
the offset that SetPos establishes).
""";

pin in u32 cmd_seq "a new value starts the command held by the other cmd pins";
pin in s32 cmd_op "operation code (see HalCard's protocol)";
pin in s32 cmd_axis;
pin in s32 cmd_axis2;
pin in s32 cmd_target;
pin in s32 cmd_target2;
pin in s32 cmd_arg "direction, output mode or limit level";
pin in s32 cmd_arg2 "drive alarm disabled";
pin in float cmd_speed;
pin in float cmd_accel;
pin in float cmd_start_speed;
pin in u32 cmd_word "output word";
pin in u32 cmd_mask "output level mask: bit set = output high when on";
pin out u32 cmd_ack "the last command carried out; written after every status pin";

pin in u32 heartbeat "the program changes it while it runs";
pin out bit watchdog_tripped "the program stopped answering: axes stopped, outputs off";
pin in bit estop "hardware emergency stop, active high: axes stopped, outputs off, alarm bits set";

pin out s32 counter_#[2];
pin out s32 latch_#[2] "counter latched at the origin during the last homing move";
pin out u32 status_#[2];
pin out float motor_pos_#[2];
pin out float motor_vel_#[2];
pin out s32 outmode_#[2] "1 step/direction, 3 clockwise/counter-clockwise";
pin in bit limit_pos_#[2] "positive limit switch, electrical level";
pin in bit limit_neg_#[2];
pin in bit origin_#[2] "origin switch, made = true";
pin in bit alarm_#[2] "drive alarm, true = alarm";

pin in bit in_##[16] "general inputs 1 to 16, electrical level";
pin out u32 input_word "the inputs as one word, bit i = input i+1";
pin out bit out_##[16] "general outputs 1 to 16, electrical level";

param rw s32 home_dir_#[2] = -1 "direction of a homing move with a positive speed";
param rw float watchdog_timeout = 1.0 "seconds without a heartbeat change before everything stops";

variable double ax_pos[2];
variable double ax_vel[2];
variable double ax_target[2];
variable double ax_vmax[2];
variable double ax_acc[2];
variable double ax_vstart[2];
variable int ax_mode[2];
variable rtapi_s64 offset[2];
variable int homing[2];
variable int origin_was[2];
variable int limits_high[2];
variable int alarm_off[2];
variable int line_on;
variable double line_s;
variable double line_v;
variable double line_target;
variable double line_vmax;
variable double line_acc;
variable double line_vstart;
variable int line_mode;
variable double line_start[2];
variable double line_delta[2];
variable double line_len;
variable unsigned last_seq;
variable unsigned out_word;
variable unsigned out_mask;
variable unsigned last_beat;
variable double beat_age;

function _ fp "one servo period: command, switches, motion, status, acknowledgement";
license "MIT";
author "Vantor";
option singleton yes;
;;

#include <rtapi_math.h>

/* Operation codes: the same numbers as hal/card_protocol.h. */
enum { OP_NOP, OP_OUTMODE, OP_AXISMODE, OP_OUTPUT, OP_SETPOS, OP_TMOVE, OP_VMOVE, OP_HMOVE,
       OP_LINE, OP_SPEED, OP_DECEL, OP_SUDDEN };
enum { IDLE, TO_TARGET, AT_VELOCITY, STOPPING };

/* One trapezoidal profile, the same rules as the simulated machine's. */
struct profile {
    int *mode;
    double *pos, *vel, *target, *vmax, *acc, *vstart;
};

static double usable(double a) { return a > 0 ? a : 1e12; }

static double approach(double v, double goal, double dv)
{
    if (v < goal) return v + dv < goal ? v + dv : goal;
    return v - dv > goal ? v - dv : goal;
}

static void toward_velocity(struct profile p, double wanted, double dt)
{
    double next = approach(*p.vel, wanted, *p.acc * dt);
    *p.pos += (*p.vel + next) / 2 * dt;
    *p.vel = next;
}

/* Brakes along the curve that lands on the target; the last step snaps onto it exactly. */
static void to_target(struct profile p, double dt)
{
    double remaining = *p.target - *p.pos;
    double dir = remaining > 0 ? 1.0 : -1.0;
    double speed, a = *p.acc, wanted, braking, floor_, travel;
    if (remaining == 0) { *p.vel = 0; *p.mode = IDLE; return; }
    if (*p.vel * dir < 0) { toward_velocity(p, 0, dt); return; }
    speed = fabs(*p.vel);
    if (speed > *p.vmax) wanted = fmax(*p.vmax, speed - a * dt);
    else wanted = fmin(*p.vmax, fmax(speed + a * dt, *p.vstart));
    braking = sqrt(*p.vstart * *p.vstart + 2 * a * fabs(remaining));
    floor_ = fmin(*p.vmax, fmax(*p.vstart, sqrt(a)));
    wanted = fmin(wanted, fmax(braking, floor_));
    if (wanted <= 0) return;
    travel = wanted * dt;
    if (travel >= fabs(remaining)) { *p.pos = *p.target; *p.vel = 0; *p.mode = IDLE; return; }
    *p.pos += dir * travel;
    *p.vel = dir * wanted;
}

static void step_profile(struct profile p, double dt)
{
    switch (*p.mode) {
    case TO_TARGET: to_target(p, dt); break;
    case AT_VELOCITY: toward_velocity(p, *p.vmax, dt); break;
    case STOPPING:
        toward_velocity(p, 0, dt);
        if (*p.vel == 0) *p.mode = IDLE;
        break;
    default: break;
    }
}

static void change_speed(struct profile p, double speed, double a)
{
    if (*p.mode == TO_TARGET) {
        *p.vmax = fabs(speed);
        if (*p.vstart > *p.vmax) *p.vstart = *p.vmax;
    } else if (*p.mode == AT_VELOCITY) {
        *p.vmax = speed;
    } else {
        return;
    }
    *p.acc = usable(a);
}

static void decel(struct profile p) { if (*p.mode != IDLE) *p.mode = STOPPING; }

#define AXIS_PROFILE(i) ((struct profile){&ax_mode[i], &ax_pos[i], &ax_vel[i], &ax_target[i], &ax_vmax[i], &ax_acc[i], &ax_vstart[i]})
#define LINE_PROFILE ((struct profile){&line_mode, &line_s, &line_v, &line_target, &line_vmax, &line_acc, &line_vstart})

static int sees_limit(struct __comp_state *__comp_inst, int i, int dir)
{
    int level = dir > 0 ? limit_pos(i) : limit_neg(i);
    return level == limits_high[i];
}

static int alarm_stops(struct __comp_state *__comp_inst, int i)
{
    return estop || watchdog_tripped || (alarm(i) && !alarm_off[i]);
}

static void sudden(struct __comp_state *__comp_inst, int i)
{
    ax_mode[i] = IDLE;
    ax_vel[i] = 0;
    homing[i] = 0;
}

static void end_line(struct __comp_state *__comp_inst)
{
    line_on = 0;
    line_mode = IDLE;
    line_v = 0;
    sudden(__comp_inst, 0);
    sudden(__comp_inst, 1);
}

static int valid_axis(int axis) { return axis == 1 || axis == 2; }

/* A move of one axis ends a line both axes run on; an axis held by an alarm does not start. */
static int own_move(struct __comp_state *__comp_inst, int axis)
{
    int i = axis - 1;
    if (!valid_axis(axis) || alarm_stops(__comp_inst, i)) return -1;
    if (line_on) end_line(__comp_inst);
    homing[i] = 0;
    return i;
}

static void start_velocity(struct __comp_state *__comp_inst, int i, double signed_speed, double a)
{
    ax_mode[i] = AT_VELOCITY;
    ax_vmax[i] = signed_speed;
    ax_acc[i] = usable(a);
}

static long long counter_of(struct __comp_state *__comp_inst, int i)
{
    return (long long)llround(ax_pos[i]) + offset[i];
}

static void latch_origin(struct __comp_state *__comp_inst, int i)
{
    latch(i) = (rtapi_s32)counter_of(__comp_inst, i);
    decel(AXIS_PROFILE(i));
    homing[i] = 0;
}

static void start_line(struct __comp_state *__comp_inst)
{
    double t[2];
    int k;
    if (!valid_axis(cmd_axis) || !valid_axis(cmd_axis2) || cmd_axis == cmd_axis2) return;
    if (alarm_stops(__comp_inst, 0) || alarm_stops(__comp_inst, 1)) return;
    t[cmd_axis - 1] = cmd_target;
    t[cmd_axis2 - 1] = cmd_target2;
    end_line(__comp_inst);
    for (k = 0; k < 2; k++) {
        t[k] -= offset[k];
        line_start[k] = ax_pos[k];
        line_delta[k] = t[k] - ax_pos[k];
    }
    line_len = hypot(line_delta[0], line_delta[1]);
    if (line_len == 0) return;
    line_s = 0;
    line_target = line_len;
    line_vmax = fabs(cmd_speed);
    line_acc = usable(cmd_accel);
    line_vstart = fmin(fabs(cmd_start_speed), line_vmax);
    line_mode = TO_TARGET;
    line_on = 1;
}

static void run_axis_command(struct __comp_state *__comp_inst)
{
    int i;
    switch (cmd_op) {
    case OP_TMOVE:
        if ((i = own_move(__comp_inst, cmd_axis)) < 0) return;
        ax_mode[i] = TO_TARGET;
        ax_target[i] = (double)((long long)cmd_target - offset[i]);
        ax_vmax[i] = fabs(cmd_speed);
        ax_acc[i] = usable(cmd_accel);
        ax_vstart[i] = 0;
        return;
    case OP_VMOVE:
        if ((i = own_move(__comp_inst, cmd_axis)) < 0) return;
        start_velocity(__comp_inst, i, cmd_arg < 0 ? -fabs(cmd_speed) : fabs(cmd_speed), cmd_accel);
        return;
    case OP_HMOVE:
        if ((i = own_move(__comp_inst, cmd_axis)) < 0) return;
        start_velocity(__comp_inst, i, (cmd_speed < 0 ? -home_dir(i) : home_dir(i)) * fabs(cmd_speed), cmd_accel);
        homing[i] = 1;
        if (origin(i)) latch_origin(__comp_inst, i);
        return;
    case OP_LINE:
        start_line(__comp_inst);
        return;
    default:
        return;
    }
}

static void run_command(struct __comp_state *__comp_inst)
{
    int i = cmd_axis - 1;
    switch (cmd_op) {
    case OP_OUTMODE:
        if (valid_axis(cmd_axis)) outmode(i) = cmd_arg;
        return;
    case OP_AXISMODE:
        if (valid_axis(cmd_axis)) { limits_high[i] = cmd_arg != 0; alarm_off[i] = cmd_arg2 != 0; }
        return;
    case OP_OUTPUT:
        out_word = cmd_word;
        out_mask = cmd_mask;
        return;
    case OP_SETPOS:
        if (valid_axis(cmd_axis)) offset[i] = (long long)cmd_target - llround(ax_pos[i]);
        return;
    case OP_SPEED:
        if (!valid_axis(cmd_axis)) return;
        if (line_on) change_speed(LINE_PROFILE, fabs(cmd_speed), cmd_accel);
        else change_speed(AXIS_PROFILE(i), cmd_speed, cmd_accel);
        return;
    case OP_DECEL:
        if (!valid_axis(cmd_axis)) return;
        if (line_on) decel(LINE_PROFILE);
        else decel(AXIS_PROFILE(i));
        return;
    case OP_SUDDEN:
        if (!valid_axis(cmd_axis)) return;
        if (line_on) end_line(__comp_inst);
        else sudden(__comp_inst, i);
        return;
    default:
        run_axis_command(__comp_inst);
        return;
    }
}

static void watch_heartbeat(struct __comp_state *__comp_inst, double dt)
{
    if (heartbeat != last_beat) {
        last_beat = heartbeat;
        beat_age = 0;
        watchdog_tripped = 0;
        return;
    }
    beat_age += dt;
    if (heartbeat != 0 && beat_age > watchdog_timeout) watchdog_tripped = 1;
}

/* A switch in the direction of travel, a drive alarm or an emergency stop ends the move at once. */
static int must_stop(struct __comp_state *__comp_inst, int i, double dir)
{
    if (alarm_stops(__comp_inst, i)) return 1;
    return (dir > 0 && sees_limit(__comp_inst, i, 1)) || (dir < 0 && sees_limit(__comp_inst, i, -1));
}

static double axis_direction(struct __comp_state *__comp_inst, int i)
{
    if (ax_mode[i] == TO_TARGET) return ax_target[i] - ax_pos[i];
    if (ax_mode[i] == AT_VELOCITY) return ax_vmax[i];
    return ax_vel[i];
}

static void step_line(struct __comp_state *__comp_inst, double dt)
{
    int k;
    for (k = 0; k < 2; k++)
        if (must_stop(__comp_inst, k, line_delta[k])) { end_line(__comp_inst); return; }
    step_profile(LINE_PROFILE, dt);
    for (k = 0; k < 2; k++) {
        double share = line_delta[k] / line_len;
        ax_pos[k] = line_mode == IDLE ? line_start[k] + line_delta[k] : line_start[k] + share * line_s;
        ax_vel[k] = share * line_v;
        ax_mode[k] = line_mode == IDLE ? IDLE : AT_VELOCITY;
    }
    if (line_mode == IDLE) line_on = 0;
}

static void step_axis(struct __comp_state *__comp_inst, int i, double dt)
{
    int made = origin(i);
    if (ax_mode[i] != IDLE && must_stop(__comp_inst, i, axis_direction(__comp_inst, i))) {
        sudden(__comp_inst, i);
    } else {
        step_profile(AXIS_PROFILE(i), dt);
    }
    if (homing[i] && made && !origin_was[i]) latch_origin(__comp_inst, i);
    if (ax_mode[i] == IDLE) homing[i] = 0;
    origin_was[i] = made;
}

static void publish(struct __comp_state *__comp_inst)
{
    unsigned word = 0, outputs;
    int i;
    for (i = 0; i < 2; i++) {
        unsigned s = 0;
        if (ax_mode[i] != IDLE || (line_on && line_delta[i] != 0)) s |= 0x01;
        if (sees_limit(__comp_inst, i, 1)) s |= 0x02;
        if (sees_limit(__comp_inst, i, -1)) s |= 0x04;
        if (origin(i)) s |= 0x08;
        if (alarm_stops(__comp_inst, i)) s |= 0x10;
        counter(i) = (rtapi_s32)counter_of(__comp_inst, i);
        motor_pos(i) = ax_pos[i];
        motor_vel(i) = ax_vel[i];
        status(i) = s;
    }
    for (i = 0; i < 16; i++)
        if (in(i)) word |= 1u << i;
    input_word = word;
    /* A level mask bit set drives its output high when on (the default); clear, low when on. */
    outputs = ~((estop || watchdog_tripped) ? out_mask : (out_word ^ out_mask));
    for (i = 0; i < 16; i++) out(i) = (outputs >> i) & 1u;
}

FUNCTION(_)
{
    double dt = fperiod;
    int i;
    unsigned seq = cmd_seq;
    watch_heartbeat(__comp_inst, dt);
    if (seq != last_seq) run_command(__comp_inst);
    if (line_on) step_line(__comp_inst, dt);
    for (i = 0; i < 2; i++)
        if (!line_on || ax_mode[i] == IDLE) step_axis(__comp_inst, i, dt);
    publish(__comp_inst);
    if (seq != last_seq) {
        /* Everything above is visible before the program sees its command done. */
        __atomic_thread_fence(__ATOMIC_RELEASE);
        cmd_ack = seq;
        last_seq = seq;
    }
}
