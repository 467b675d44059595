/*
 * Tests how the updater's XML file is built from the update inputs: the fixed top-level settings,
 * one Operation per file that the chosen option sends, and the file names, which under wine take
 * their drive-Z form. Contents are compared as name=text lists made by childTexts, and each
 * operation's twenty entries come from operation(), where only the file and six values vary. Later
 * tests cover relative folders made absolute, a second save replacing the first, and a failure
 * naming the file when the target folder is a file. The last test checks that the first MASTER
 * folder holding the firmware image is the one used.
 */
#include "update/UpdaterFile.h"

#include "common/XmlDocument.h"
#include "support/core/Fakes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace lf {
namespace {

using test::TempHome;

// The texts of an element's children, in order ("" for an empty element).
QStringList childTexts(const xml::Node &parent) {
    QStringList texts;
    for (xml::Node child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
        texts << child.name() + u'=' + xml::elementText(child).value_or(QStringLiteral("*"));
    return texts;
}

QString native(const QString &path) {
    return QDir::toNativeSeparators(path);
}

QStringList operation(const QString &file, const char *start, const char *bankType,
                      const char *readBack, const char *css, const char *internalData,
                      const char *goToAppAfter) {
    // The entries keep the document's order, so a reordered or renamed child fails the comparison.
    return {"Ope_Protection_Enabled=",
            "Ope_GoToBoot_Before=0",
            "Ope_GoToApp_Before=0",
            "Ope_IP_Address=",
            "Ope_Port=2008",
            "Ope_Port_Sec=2007",
            "Ope_Erase_Memory=0",
            "Ope_FileName=" + file,
            QStringLiteral("Ope_Start_Address=") + start,
            "Ope_Memory_Type=0",
            QStringLiteral("Ope_Bank_Type=") + bankType,
            QStringLiteral("Ope_Read_Back=") + readBack,
            QStringLiteral("Ope_Write_CSS=") + css,
            "Ope_Address_CSS=0x07A00",
            "Ope_Command_CSS=0x02",
            QStringLiteral("Ope_Write_Internal_Data=") + internalData,
            "Ope_WID_Address=0x07810",
            "Ope_WID_Command=0x02",
            "Ope_WID_Data=0x00, 0x00, 0x00, 0x01",
            QStringLiteral("Ope_GoToApp_After=") + goToAppAfter};
}

TEST(UpdaterFile, FixedSettingsAndTheAddressAsTyped) {
    UpdaterFileInputs in;
    // The address is written as typed, leading zero and space included, without being parsed.
    in.address = "010.1. 2.3";
    in.masterFolder = "/opt/lf/MASTER";
    in.configurationFolder = "/opt/lf/PROJECTS/Plant";
    const XmlDocument document = updaterDocument(in);
    const xml::Node root = document.root();
    EXPECT_EQ(root.name(), "Ethernet_Update");
    QStringList top = childTexts(root);
    top.removeLast(); // Operations, below
    EXPECT_EQ(top,
              (QStringList{"Version=1000", "Title=Linkforger - VOR8A31 Ethernet Update",
                           "IP_Address_Dev=010.1. 2.3", "Application_Port=10000", "Boot_Port=2008",
                           "Boot_Port_Sec=2007", "Address_Protection=0x07800", "Protections=*"}));
    EXPECT_EQ(childTexts(xml::childElement(root, "Protections")), QStringList{"Protection=0x40A"});
    // No attribute anywhere, nothing before the root.
    EXPECT_FALSE(document.toBytes().contains("=\"")) << document.toBytes().toStdString();
    EXPECT_TRUE(document.toBytes().startsWith("<Ethernet_Update>"));
}

TEST(UpdaterFile, OperationsOfEveryOptionWithAndWithoutReadBack) {
    // Paths with a space and non-ASCII letters must reach the file unchanged.
    const QString master = "/srv/lf home/MASTER";
    const QString config = QString::fromUtf8("/srv/lf home/PROJECTS/Müller Öl");
    const QString firmware = native(master + "/SimQ8N31.sim");
    const QString bank1 = native(config + "/bin/bank1.bin");
    const QString bank2 = native(config + "/bin/bank2.bin");
    // Expected operations in order: the firmware has bank type 1 and writes CSS, and bank1 writes
    // internal data. Only the last operation of each list has GoToApp_After 1. Read-back is 1 or 0
    // for every operation alike.
    struct Case {
        UpdateOption option;
        bool readBack;
        QList<QStringList> operations;
    } cases[] = {
        {UpdateOption::FirmwareAndConfiguration,
         true,
         {operation(firmware, "0x8000", "1", "1", "1", "0", "0"),
          operation(bank1, "0x07000", "2", "1", "0", "1", "0"),
          operation(bank2, "0x80000", "2", "1", "0", "0", "1")}},
        {UpdateOption::Firmware, true, {operation(firmware, "0x8000", "1", "1", "1", "0", "1")}},
        {UpdateOption::Firmware, false, {operation(firmware, "0x8000", "1", "0", "1", "0", "1")}},
        {UpdateOption::Configuration,
         false,
         {operation(bank1, "0x07000", "2", "0", "0", "1", "0"),
          operation(bank2, "0x80000", "2", "0", "0", "0", "1")}},
    };
    for (const Case &c : cases) {
        UpdaterFileInputs in;
        in.address = "127.0.0.1";
        in.option = c.option;
        in.readBack = c.readBack;
        in.masterFolder = master;
        in.configurationFolder = config;
        const XmlDocument document = updaterDocument(in);
        const xml::Node operations = xml::childElement(document.root(), "Operations");
        QList<QStringList> found;
        for (xml::Node node = operations.firstChild(); !node.isNull(); node = node.nextSibling()) {
            EXPECT_EQ(node.name(), "Operation");
            found << childTexts(node);
        }
        EXPECT_EQ(found, c.operations) << int(c.option) << c.readBack;
    }
}

#ifndef Q_OS_WIN
// The Windows updater under wine reads every file through the drive Z:, and
// only the file names differ from the ordinary file.
TEST(UpdaterFile, UnderWineTheFilesAreNamedOnDriveZ) {
    // A path becomes Z: followed by the same path with backslashes; spaces and non-ASCII letters
    // stay.
    EXPECT_EQ(winePath("/srv/lf home/MASTER/SimQ8N31.sim"),
              "Z:\\srv\\lf home\\MASTER\\SimQ8N31.sim");
    EXPECT_EQ(winePath(QString::fromUtf8("/tmp/Müller/bank1.bin")),
              QString::fromUtf8("Z:\\tmp\\Müller\\bank1.bin"));

    UpdaterFileInputs in;
    in.address = "127.0.0.1";
    in.masterFolder = "/srv/lf/MASTER";
    in.configurationFolder = "/srv/lf/PROJECTS/Plant";
    const QString native = QString::fromUtf8(updaterDocument(in).toBytes());
    // The same inputs, written once with native and once with wine paths.
    const QString wine = QString::fromUtf8(updaterDocument(in, UpdaterPaths::Wine).toBytes());
    const QStringList files = {"/srv/lf/MASTER/SimQ8N31.sim",
                               "/srv/lf/PROJECTS/Plant/bin/bank1.bin",
                               "/srv/lf/PROJECTS/Plant/bin/bank2.bin"};
    QString expected = native;
    for (const QString &file : files) {
        EXPECT_TRUE(native.contains("<Ope_FileName>" + file + "</Ope_FileName>"))
            << file.toStdString();
        // Replacing each file name by its wine form in the native text must give the wine text
        // exactly, so nothing else differs.
        expected.replace(file, winePath(file));
    }
    EXPECT_EQ(wine, expected);
    EXPECT_TRUE(
        wine.contains("<Ope_FileName>Z:\\srv\\lf\\PROJECTS\\Plant\\bin\\bank2.bin</Ope_FileName>"));
}
#endif

TEST(UpdaterFile, RelativeFoldersBecomeAbsoluteAndASecondWriteLeavesOneRoot) {
    TempHome home;
    UpdaterFileInputs in;
    in.address = "127.0.0.1";
    in.option = UpdateOption::Configuration;
    in.masterFolder = "MASTER";
    // Relative folders are made absolute from the current folder, with "." and ".." removed.
    in.configurationFolder = "PROJECTS/./Plant/../Plant";
    const QStringList files = updateFiles(in);
    ASSERT_EQ(files.size(), 2);
    // bank1 comes first, in native separators.
    EXPECT_EQ(files[0], native(QDir::current().absoluteFilePath("PROJECTS/Plant/bin/bank1.bin")));

    // The second save, of firmware alone, replaces the first: one root and one Operation remain.
    ASSERT_TRUE(saveUpdaterFile(home.path(), in).ok());
    in.option = UpdateOption::Firmware;
    ASSERT_TRUE(saveUpdaterFile(home.path(), in).ok());
    const QByteArray written = home.read("Ethernet_Update.xml");
    EXPECT_EQ(written.count("<Ethernet_Update>"), 1);
    EXPECT_EQ(written.count("<Operation>"), 1);
    EXPECT_EQ(updaterFilePath(home.path()), home.file("Ethernet_Update.xml"));
}

TEST(UpdaterFile, AFolderThatCannotTakeTheFileFailsWithItsPath) {
    TempHome home;
    home.write("blocker", "a file, not a folder");
    UpdaterFileInputs in;
    // A path that is a regular file cannot hold the updater file; the error names the file it
    // meant to write.
    const Status saved = saveUpdaterFile(home.file("blocker"), in);
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.error().contains("Ethernet_Update.xml")) << saved.error().toStdString();
}

TEST(UpdaterFile, TheFirmwareImageComesFromTheFirstMasterThatHoldsIt) {
    struct Case {
        const char *name;
        bool inUsers;
        bool inInstalled;
        const char *expected;
    } cases[] = {
        {"only the installed image", false, true, "installed/MASTER"},
        {"the user's image wins", true, true, "home/MASTER"},
        {"none: named where the user keeps it", false, false, "home/MASTER"},
    };
    for (const Case &c : cases) {
        TempHome scratch;
        scratch.makeFolder("home/MASTER");
        scratch.makeFolder("installed/MASTER");
        if (c.inUsers)
            scratch.write("home/MASTER/SimQ8N31.sim", "mine");
        if (c.inInstalled)
            scratch.write("installed/MASTER/SimQ8N31.sim", "shipped");
        // The first listed folder that holds SimQ8N31.sim is chosen; with none, the first folder,
        // where the user keeps the image, is named.
        EXPECT_EQ(firmwareFolder({scratch.file("home/MASTER"), scratch.file("installed/MASTER")}),
                  scratch.file(c.expected))
            << c.name;
    }
}

} // namespace
} // namespace lf
