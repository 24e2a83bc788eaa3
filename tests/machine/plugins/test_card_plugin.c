/* A card plugin written in plain C, built several times over: a small working card, and the faults
 * the loader must refuse, one per build (TEST_PLUGIN_FAULT names it). The working card keeps what
 * it is told, so that a test can read back what crossed the interface.
 * Configuration "refuse" makes open fail; "no-init" makes init report no card. */
#include "machine/plugin/card_plugin_abi.h"

#include <stdlib.h>
#include <string.h>

#define FAULT_NONE 0
#define FAULT_NO_ENTRY 1
#define FAULT_WRONG_VERSION 2
#define FAULT_SMALL_TABLE 3
#define FAULT_NO_TABLE 4
#define FAULT_MISSING_OPERATION 5

#ifndef TEST_PLUGIN_FAULT
#define TEST_PLUGIN_FAULT FAULT_NONE
#endif

struct vantor_card {
    int ready;
    int32_t pos[2];
    int32_t target[2];
    uint32_t outputs;
    double speed;
};

static int Index(int axis) { return axis == 2 ? 1 : 0; }

static vantor_card* Open(const char* configuration, char* reason, size_t reason_size)
{
    if (strcmp(configuration, "refuse") == 0) {
        const char why[] = "no card answers on the bus";
        if (reason_size >= sizeof why)
            memcpy(reason, why, sizeof why);
        return NULL;
    }
    vantor_card* card = calloc(1, sizeof *card);
    if (card != NULL)
        card->ready = strcmp(configuration, "no-init") == 0 ? 0 : 1;
    return card;
}

static void Close(vantor_card* card) { free(card); }
static int Init(vantor_card* card, int* info)
{
    *info = 1;
    return card->ready;
}
static void SetOutmode(vantor_card* card, int axis, int mode) { (void)card, (void)axis, (void)mode; }
static void SetAxisMode(vantor_card* card, int axis, int high, int off) { (void)card, (void)axis, (void)high, (void)off; }
static void SetOutput(vantor_card* card, uint32_t word, uint32_t levels) { card->outputs = word ^ levels; }
/* The inputs read back what the outputs were last set to, through the level mask. */
static uint32_t GetInput(vantor_card* card, uint32_t levels) { return card->outputs ^ levels; }
static uint32_t GetAxisStatus(vantor_card* card, int axis) { return card->pos[Index(axis)] != card->target[Index(axis)]; }
static int32_t GetPos(vantor_card* card, int axis) { return card->pos[Index(axis)]; }
static int32_t GetHPos(vantor_card* card, int axis) { return -card->pos[Index(axis)]; }
static void SetPos(vantor_card* card, int axis, int32_t position)
{
    card->pos[Index(axis)] = position;
    card->target[Index(axis)] = position;
}
/* A move arrives at once. */
static void TMove(vantor_card* card, int axis, double speed, double accel, int32_t target)
{
    (void)accel;
    card->speed = speed;
    SetPos(card, axis, target);
}
static void VMove(vantor_card* card, int axis, double speed, double accel, int direction)
{
    (void)axis, (void)accel;
    card->speed = speed * direction;
}
static void HMove(vantor_card* card, int axis, double speed, double accel) { (void)accel, (void)axis, card->speed = speed; }
static void LineMove(vantor_card* card, int axis1, int32_t target1, int axis2, int32_t target2, double start, double speed,
                     double accel)
{
    (void)start, (void)accel;
    card->speed = speed;
    SetPos(card, axis1, target1);
    SetPos(card, axis2, target2);
}
static void ChangeSpeed(vantor_card* card, int axis, double speed, double accel) { (void)axis, (void)accel, card->speed = speed; }
/* A move that has been told to stop holds its target where it stands. */
static void DecelStop(vantor_card* card, int axis) { card->target[Index(axis)] = card->pos[Index(axis)]; }
static void SuddenStop(vantor_card* card, int axis) { DecelStop(card, axis); }

static const vantor_card_plugin_table kTable = {
#if TEST_PLUGIN_FAULT == FAULT_WRONG_VERSION
    VANTOR_CARD_ABI_VERSION + 1,
#else
    VANTOR_CARD_ABI_VERSION,
#endif
#if TEST_PLUGIN_FAULT == FAULT_SMALL_TABLE
    offsetof(vantor_card_plugin_table, sudden_stop),
#else
    sizeof(vantor_card_plugin_table),
#endif
    Open, Close, Init, SetOutmode, SetAxisMode, SetOutput, GetInput, GetAxisStatus, GetPos,
    TEST_PLUGIN_FAULT == FAULT_MISSING_OPERATION ? NULL : GetHPos,
    SetPos, TMove, VMove, HMove, LineMove, ChangeSpeed, DecelStop, SuddenStop,
};

#if TEST_PLUGIN_FAULT == FAULT_NO_ENTRY
/* Exported under another name, as a library that is no card plugin would. */
VANTOR_CARD_PLUGIN_EXPORT const vantor_card_plugin_table* some_other_entry(void) { return &kTable; }
#elif TEST_PLUGIN_FAULT == FAULT_NO_TABLE
const vantor_card_plugin_table* vantor_card_plugin_entry(void)
{
    (void)kTable;
    return NULL;
}
#else
const vantor_card_plugin_table* vantor_card_plugin_entry(void) { return &kTable; }
#endif
