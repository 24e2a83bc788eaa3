/* The card plugin interface: a motion card built by a machine builder, loaded by Vantor at run
 * time. Plain C so that a plugin can be written in C, C++ or anything that exports C symbols.
 *
 * A plugin is a shared library that exports one function, VANTOR_CARD_PLUGIN_ENTRY, returning a
 * table of function pointers that lives as long as the library is loaded. Vantor checks the
 * table's version and size, opens one card with a configuration string, drives it through the
 * sixteen operations from any of its threads, and closes it before unloading the library.
 * Versioning rules and a walk-through: README.md beside this header. */
#ifndef VANTOR_CARD_PLUGIN_ABI_H
#define VANTOR_CARD_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Incompatible changes raise the version; Vantor loads only plugins built for its own. */
#define VANTOR_CARD_ABI_VERSION 1u

/* The symbol Vantor looks up, and its type. */
#define VANTOR_CARD_PLUGIN_ENTRY "vantor_card_plugin_entry"

#if defined(__GNUC__)
#define VANTOR_CARD_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define VANTOR_CARD_PLUGIN_EXPORT
#endif

/* One opened card; its contents are the plugin's own. */
typedef struct vantor_card vantor_card;

/* Axis 1 is X, axis 2 is Y. Positions are signed 32-bit pulse counts, speeds pulses/s and
 * accelerations pulses/s^2. Motion calls start a move and return at once; a move has ended when
 * bit 0 (0x01) of the axis status is clear. Status bits: 0x01 moving, 0x02 positive limit,
 * 0x04 negative limit, 0x08 origin, 0x10 drive alarm. Every operation may be called from any
 * thread, also concurrently, and must return promptly: Vantor's status monitor reads inputs,
 * statuses and positions about once a millisecond. */
typedef struct vantor_card_plugin_table {
    /* VANTOR_CARD_ABI_VERSION and sizeof(vantor_card_plugin_table) as the plugin was built. */
    uint32_t abi_version;
    uint32_t size;

    /* Opens the card with the configuration string Vantor was given (never NULL, may be empty).
     * NULL refuses; the plugin may then write a reason of at most reason_size bytes, terminating
     * zero included, into reason. */
    vantor_card* (*open)(const char* configuration, char* reason, size_t reason_size);
    /* Stops everything the card drives and frees it; no operation follows. */
    void (*close)(vantor_card* card);

    /* Above 0: ready. *info nonzero makes homing waits sleep 1 ms a pass. */
    int (*init)(vantor_card* card, int* info);
    /* 1 = direction and pulse, 3 = clockwise and counter-clockwise pulses. */
    void (*set_outmode)(vantor_card* card, int axis, int mode);
    void (*set_axis_mode)(vantor_card* card, int axis, int limits_active_high, int drive_alarm_disabled);
    /* Bit i of word switches output i+1 on; level_mask inverts the electrical level. */
    void (*set_output)(vantor_card* card, uint32_t word, uint32_t level_mask);
    /* Bit i set: general input i+1 is active, after level_mask. */
    uint32_t (*get_input)(vantor_card* card, uint32_t level_mask);
    uint32_t (*get_axis_status)(vantor_card* card, int axis);
    int32_t (*get_pos)(vantor_card* card, int axis);
    /* Position latched at the origin switch during the last h_move. */
    int32_t (*get_hpos)(vantor_card* card, int axis);
    void (*set_pos)(vantor_card* card, int axis, int32_t position);
    void (*t_move)(vantor_card* card, int axis, double speed, double acceleration, int32_t target);
    /* Endless move in direction +1 or -1 until stopped. */
    void (*v_move)(vantor_card* card, int axis, double speed, double acceleration, int direction);
    /* Homing move; runs until stopped, latching the origin on the way. */
    void (*h_move)(vantor_card* card, int axis, double speed, double acceleration);
    void (*line_move)(vantor_card* card, int axis1, int32_t target1, int axis2, int32_t target2,
                      double start_speed, double speed, double acceleration);
    /* New speed for the running move; negative for a move in the negative direction. */
    void (*change_speed)(vantor_card* card, int axis, double speed, double acceleration);
    void (*decel_stop)(vantor_card* card, int axis);
    void (*sudden_stop)(vantor_card* card, int axis);
} vantor_card_plugin_table;

typedef const vantor_card_plugin_table* (*vantor_card_plugin_entry_fn)(void);

/* What a plugin defines (and exports) once. */
VANTOR_CARD_PLUGIN_EXPORT const vantor_card_plugin_table* vantor_card_plugin_entry(void);

#ifdef __cplusplus
}
#endif

#endif /* VANTOR_CARD_PLUGIN_ABI_H */
