// The rules of each statement: its checks, in order, and the checked lines it writes.
#pragma once

#include "language/checker_statement_check.h"

#include <string_view>

namespace vantor {

// Moves and drilling lines.
LineVerdict CheckRapidMove(StatementCheck& check);                   // G00
LineVerdict CheckDrillLine(StatementCheck& check);                   // G01
LineVerdict CheckDrillArc(StatementCheck& check, bool clockwise);    // G02, G03
LineVerdict CheckPause(StatementCheck& check);                       // G04
LineVerdict CheckReposition(StatementCheck& check);                  // G05
LineVerdict CheckHoleRow(StatementCheck& check, bool bySpacingIJ);   // G10 (U, V), G11 (I, J)
LineVerdict CheckSetCoordinates(StatementCheck& check);              // G92

// Inputs, outputs, loops, modes and program flow.
LineVerdict CheckOutputSwitch(StatementCheck& check, std::string_view code);  // G06, G07
LineVerdict CheckInputWait(StatementCheck& check, std::string_view code);     // G08, G09
LineVerdict CheckAlone(StatementCheck& check, std::string_view code);         // G78, G90, M00 ...
LineVerdict CheckLoopEnd(StatementCheck& check);                              // G79
LineVerdict CheckProgramEnd(StatementCheck& check);                           // M02, M30
LineVerdict CheckMarkAlone(StatementCheck& check);                            // M80
LineVerdict CheckCall(StatementCheck& check);                                 // M98

// Hole patterns.
LineVerdict CheckSquareHole(StatementCheck& check);                            // G12, M12
LineVerdict CheckMatrix(StatementCheck& check, int code);                      // G60-G65, M60-M65
LineVerdict CheckHoleCircles(StatementCheck& check, bool clockwise);           // G66, G67, M66, M67
LineVerdict CheckHoleArcs(StatementCheck& check, bool clockwiseFirst);         // G68, G69, M68, M69

// A line without G and M, or the rest of a line a statement left: S, O, '%' or a tool change.
LineVerdict CheckPlainLine(StatementCheck& check);

} // namespace vantor
