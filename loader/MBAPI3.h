/*
 * MBAPI3 -- the loader library: finds the autoloaders attached to this machine, pairs each
 * loader's burner with its USB-serial port, and drives the loader's arm, disc release and lamps.
 *
 * Binding: link libMBAPI3.so (or dlopen it and look the names up; they have C linkage).
 *
 * Device index: 1-based loader number of the last mbDeviceCount(); passed as a 32-bit value of
 * which only the low 16 bits count, read as a signed 16-bit number (65537 is device 1).
 * Results: 16-bit codes widened with their sign to 32 bits; 1 success, 0 failure unless stated.
 *
 * Thread and blocking: no locks, no threads. Call from one thread, one call at a time. Every
 * call returns only when its whole command sequence is over, fixed pauses included (a disc
 * change takes about four seconds).
 *
 * Ports: mbResetArm, mbEject, mbCloseTray, mbChangeDisc and mbRemoveDisc open and close the
 * loader's serial port themselves, and fail with 0 (sending nothing) while the caller holds the
 * same port open. The single commands (mbLoadDisc, mbIsDeviceError, mbArmUp, mbArmDownP1,
 * mbArmDownP2 and the five lamp calls) need a port opened with mbDevicePortOpen (result 1) and
 * closed again with mbDevicePortClose. Close every port you opened before the next
 * mbDeviceCount: a new discovery forgets open ports without closing them.
 *
 * Replies: a command succeeds when the loader's 8-character reply equals the expected one.
 * A reply that is not complete 1,500 ms after the command was sent counts as not matching.
 */
#ifndef MIRABANT_MBAPI3_H
#define MIRABANT_MBAPI3_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Finds the loaders: the number found (1 or more), 0 when no loader drive is attached, -1 when
 * loader drives were found but the number of loader ports differs. Probes loader ports with a
 * Detect command, so it can take a few seconds. */
int32_t mbDeviceCount(void);

/* The device's drive letter and colon ("E:"), or "" when the index has no drive and port.
 * The text is allocated with malloc(); the caller releases it with free(). NULL only when
 * memory runs out. */
char* mbDeviceDriveLetter(int32_t deviceIndex);

/* 1 opened, 2 already open (nothing done), 0 failed or the index is not a loader found. */
int32_t mbDevicePortOpen(int32_t deviceIndex);
/* 1 closed, 0 not open or the index is outside 1 to 25. */
int32_t mbDevicePortClose(int32_t deviceIndex);

/* Composite actions; each opens and closes the port itself. */
int32_t mbResetArm(int32_t deviceIndex);
int32_t mbEject(int32_t deviceIndex);      /* the disc in the tray goes to the output tub */
int32_t mbCloseTray(int32_t deviceIndex);
int32_t mbChangeDisc(int32_t deviceIndex); /* 1 only when a new disc came from the input tank */
int32_t mbRemoveDisc(int32_t deviceIndex); /* the disc goes to the reject position; the tray
                                              is left open */

/* Single commands on a port the caller opened. */
int32_t mbLoadDisc(int32_t deviceIndex);      /* releases the next disc; pauses 250 ms */
int32_t mbIsDeviceError(int32_t deviceIndex); /* 1 when the last release succeeded */
int32_t mbArmUp(int32_t deviceIndex);         /* pauses 250 ms */
int32_t mbArmDownP1(int32_t deviceIndex);     /* good-disc position; pauses 250 ms */
int32_t mbArmDownP2(int32_t deviceIndex);     /* reject position; pauses 250 ms */
int32_t mbRLEDOn(int32_t deviceIndex);
int32_t mbRLEDFlash(int32_t deviceIndex);
int32_t mbGLEDOn(int32_t deviceIndex);
int32_t mbGLEDFlash(int32_t deviceIndex);
int32_t mbLEDOff(int32_t deviceIndex);

#ifdef __cplusplus
}
#endif

#endif /* MIRABANT_MBAPI3_H */
