#include "resources/Resources.h"

#include <QtGlobal>

#include "resources/ResourceTables.h"

void InitProgramResources() {
    // Registering twice is harmless: the registry ignores data it already holds.
    Q_INIT_RESOURCE(resources);
}

const TResourceSet& ProgramResources() {
    static const TResourceSet Set = [] {
        InitProgramResources();
        return TResourceSet{MenuResources(),   AcceleratorResources(), StringResources(),
                            DialogResources(), IconResources(),        BitmapResources()};
    }();
    return Set;
}
