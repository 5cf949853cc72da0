/*
 * Runs the constexpr case steps on the shared globals through a temporary CharStep.
 */
#include "CaseFolding.h"

namespace sorviken {

OneChar Bukva;
std::uint8_t BigFlag = 0;

namespace {

template <void (*Operation)(CharStep&)> void onModuleState() {
    CharStep step{Bukva, BigFlag};
    Operation(step);
    Bukva = step.Bukva;
    BigFlag = step.BigFlag;
}

} // namespace

void BigBukva() {
    // The template's parameter type picks the CharStep overload, so this never calls itself.
    onModuleState<&BigBukva>();
}
void IfChange() {
    onModuleState<&IfChange>();
}

} // namespace sorviken
