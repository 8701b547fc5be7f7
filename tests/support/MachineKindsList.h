#pragma once

#include <QByteArray>

namespace quarvel::test {

// A BIOS with a game on it and the game's clone of a split set, a device with ROMs that a
// preliminary game refers to, a mechanical machine and a board that does not run on its own.
inline const QByteArray MachineKindsList = R"(<mame>
<machine name="neogeo" isbios="yes"><description>Neo-Geo</description><rom name="bios"/><driver status="good"/></machine>
<machine name="mslug" romof="neogeo"><description>Metal Slug</description><rom name="p1"/><driver status="good"/></machine>
<machine name="mslugb" cloneof="mslug" romof="mslug"><description>Metal Slug bootleg</description><rom name="p1" merge="p1"/><driver status="imperfect"/></machine>
<machine name="namco51" isdevice="yes" runnable="no"><description>Namco 51xx</description><rom name="51xx"/></machine>
<machine name="flipper" ismechanical="yes"><description>Flipper</description><driver status="good"/></machine>
<machine name="galaga"><description>Galaga</description><rom name="g1"/><device_ref name="namco51"/><driver status="preliminary"/></machine>
<machine name="fruit" runnable="no"><description>Fruit board</description></machine>
</mame>
)";

} // namespace quarvel::test
