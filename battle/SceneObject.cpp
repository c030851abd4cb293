#include "battle/SceneObject.h"

namespace {
const char* const kNames[SceneObject::kTypeCount] = {
    // Breakable props.
    "ver20bmbarrel", "ver20bmjar", "ver20bmchair", "pgwinejar", "pgbowl", "jdtable1", "jdtable2", "jdjar",
    "jdbottle1", "jdbottle2", "jdbottle3", "jdvat", "jdsteamer1", "jdsteamer2", "smjar", "smskull", "smbole1",
    "smbole2", "smbole3", "pkgrass", "pkbole", "pkweapon1", "pkweapon2", "pkbrick1", "pkbrick2", "hgdummy",
    "hgtile", "thstool1", "thstool2", "thbowl", "thtable", "thteapot", "whjar", "whbox1", "whbox2", "whmow",
    "dbrgbranch", "arnlantern", "arnarrow", "arnhelmet", "arnsword1", "arnsword2",
    // The dropped weapon.
    "weapon",
    // Further interactive props.
    "ver20bmbox", "ver20bmboxempty", "pgpeach", "jdbaozi", "jdradish", "jdpeach", "jdlongan", "smpole1",
    "hgball", "whpeach", "whsandbag", "whrope", "whtable", "whbamboo1", "whbamboo2", "whbamboo3",
    "dbrgstone1", "dbrgstone2", "dbrgstone3", "arndart", "arngong", "arnspear",
    // Scenery.
    "ver20bmshoot1", "ver20bmshoot2", "ver20bmshoot3", "ver20bmshoot4", "ver20bmbench", "ver20bmtable",
    "pggrass1", "pggrass2", "pggrass3", "pgchessboard", "pgblock", "pgstone", "pgflagpole", "pgflag",
    "jdshade1", "jdshade2", "jdshade3", "jdshade4", "jdshade5", "jdshade6", "jdshade7", "jdshade8",
    "smfirewood", "pkgrass1", "pkgrass2", "pkgrass3", "pkgrass4", "pkgrass5", "pkgrass6", "pkgrass7",
    "pkstone2", "pkstone3", "pkstone5", "hgtable", "arnholder", "arnflag1", "arnflag2", "arnflag3",
    "arnflag4", "arnbar", "dbrgplank1", "dbrgplank2", "dbrgplank3", "dbrgplank4"};
} // namespace

SceneObjectType SceneObject::typeForItemName(const std::string& name) {
    for (int i = 0; i < kTypeCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

std::string SceneObject::nameForType(SceneObjectType type) {
    return type >= 0 && type < kTypeCount ? kNames[type] : std::string();
}

std::string SceneObject::textureName(SceneObjectType type) {
    const std::string name = nameForType(type);
    return name.empty() ? name : "items/" + name + ".png";
}
