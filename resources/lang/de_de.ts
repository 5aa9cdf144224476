<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>TrevolanMainWindow</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>About Trevolan</source>
        <translation>Über Trevolan</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Pfad:</translation>
    </message>
    <message>
        <source>Category-Properties</source>
        <translation>Kategorie-Eigenschaften</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Ändern</translation>
    </message>
    <message>
        <source>ready for download.</source>
        <translation>bereit zum Download.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Install ready.</source>
        <translation>Installation abgeschlossen.</translation>
    </message>
    <message>
        <source>Reset ready.</source>
        <translation>Zurücksetzen abgeschlossen.</translation>
    </message>
    <message>
        <source>RemoveBackup ready.</source>
        <translation>Löschen der Sicherungskopien abgeschlossen.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>There are no new updates available.</source>
        <translation>Es sind keine neuen Updates verfügbar.</translation>
    </message>
    <message>
        <source>Download failed!</source>
        <translation>Download fehlgeschlagen!</translation>
    </message>
    <message>
        <source>downloaded.</source>
        <translation>heruntergeladen.</translation>
    </message>
    <message>
        <source>Download failed.</source>
        <translation>Download fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Failed to connect to Kestrova-Server.</source>
        <translation>Verbindung zum Kestrova-Server fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Run download.</source>
        <translation>Download läuft...</translation>
    </message>
    <message>
        <source>Run reset.</source>
        <translation>Zurücksetzen läuft...</translation>
    </message>
    <message>
        <source>Run install.</source>
        <translation>Installation läuft...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Installation-File not found.</source>
        <translation>Installationsdatei nicht gefunden.</translation>
    </message>
    <message>
        <source>Dataset-Filter</source>
        <translation>Datensatz-Filter</translation>
    </message>
    <message>
        <source>Dataset:</source>
        <translation>Datensatz:</translation>
    </message>
    <message>
        <source>The Product-Select-List ist empty.</source>
        <translation>Die Produktauswahlliste ist leer.</translation>
    </message>
    <message>
        <source>Please select products for update.</source>
        <translation>Bitte wählen Sie Produkte für das Update aus.</translation>
    </message>
    <message>
        <source>Please select products for remove backup.</source>
        <translation>Bitte wählen Sie Produkte zum Löschen der Sicherungskopie aus.</translation>
    </message>
    <message>
        <source>Please select products for reset.</source>
        <translation>Bitte wählen Sie Produkte zum Zurücksetzen aus.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Attention:</source>
        <translation>Achtung:</translation>
    </message>
    <message>
        <source>Overwritten Navdata-Files.</source>
        <translation>Bei der Installation des Updates werden die vorhandenen Navigationsdaten überschrieben. Vor der Installation wird eine Sicherungskopie angelegt. Mit „Zurücksetzen“ können Sie die gesicherten Daten wiederherstellen.</translation>
    </message>
    <message>
        <source>OverwriteAccept</source>
        <translation>Ich habe den Warnhinweis zur Kenntnis genommen.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Product-Dataset Reset</source>
        <translation>Datensätze zurücksetzen</translation>
    </message>
    <message>
        <source>Product-Dataset Update</source>
        <translation>Datensätze aktualisieren</translation>
    </message>
    <message>
        <source>auto update</source>
        <translation>Automatisches Update</translation>
    </message>
    <message>
        <source>run updater manually</source>
        <translation>Jetzt nach Updates suchen</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Datasets was found:</source>
        <translation>Gefundene Datensätze:</translation>
    </message>
    <message>
        <source>Install failed</source>
        <translation>Installation fehlgeschlagen</translation>
    </message>
    <message>
        <source>Install success</source>
        <translation>Installation erfolgreich</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download fehlgeschlagen</translation>
    </message>
    <message>
        <source>Download success</source>
        <translation>Download erfolgreich</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>installiert</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Restore Trevolan default settings</source>
        <translation>Standardeinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>Reset Navdata-Files.</source>
        <translation>Beim Zurücksetzen werden die gesicherten Zyklusdaten der ausgewählten Produkte wiederhergestellt. Die zuletzt installierte Zyklusversion wird dabei überschrieben. Wird für ein ausgewähltes Produkt keine Sicherungskopie gefunden, bleiben die installierten Daten unverändert und weiterhin gültig.</translation>
    </message>
    <message>
        <source>Run update now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>create cycle backup data</source>
        <translation>Sicherungskopie der Zyklusdaten anlegen</translation>
    </message>
    <message>
        <source>If you have a problem with Trevolan please read the manual</source>
        <translation>Bei Problemen mit Trevolan lesen Sie bitte das Handbuch.</translation>
    </message>
    <message>
        <source>Open manual</source>
        <translation>Handbuch öffnen</translation>
    </message>
    <message>
        <source>LGPL-licensed components</source>
        <translation>LGPL-lizenzierte Komponenten</translation>
    </message>
    <message>
        <source>The program includes the following components:</source>
        <translation>Das Programm enthält die folgenden Komponenten:</translation>
    </message>
    <message>
        <source>End User License Agreement</source>
        <translation>Endbenutzer-Lizenzvertrag</translation>
    </message>
    <message>
        <source>Or visit our</source>
        <translation>Oder besuchen Sie unser Support-Forum</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Befehle</translation>
    </message>
    <message>
        <source>remove backup files</source>
        <translation>Sicherungskopie löschen</translation>
    </message>
    <message>
        <source>Email notification when a new version will be available</source>
        <translation>E-Mail-Benachrichtigung bei neuer Version</translation>
    </message>
    <message>
        <source>Show Product-Select-List</source>
        <translation>Produktliste anzeigen</translation>
    </message>
    <message>
        <source>Hide Product-Select-List</source>
        <translation>Produktliste ausblenden</translation>
    </message>
    <message>
        <source>Product-Dataset RemoveBackup</source>
        <translation>Zyklus-Sicherungskopien löschen</translation>
    </message>
    <message>
        <source>RemoveBackup</source>
        <translation>Sicherung löschen</translation>
    </message>
    <message>
        <source>Remove backup success</source>
        <translation>Löschen der Sicherung erfolgreich</translation>
    </message>
    <message>
        <source>Remove backup failed</source>
        <translation>Löschen der Sicherung fehlgeschlagen</translation>
    </message>
    <message>
        <source>for</source>
        <translation>für</translation>
    </message>
    <message>
        <source>RemoveBackup Navdata-Files.</source>
        <translation>Wenn Sie die Sicherungskopien löschen, wird Ihre Zyklus-Sicherung vollständig entfernt.</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Login / Logout</source>
        <translation>Anmelden / Abmelden</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>successful</source>
        <translation>erfolgreich</translation>
    </message>
    <message>
        <source>Create backup info.</source>
        <translation>Bei der Deinstallation von Trevolan wird der gesamte Inhalt des Trevolan-Ordners gelöscht. Sie können Ihre lokale Kopie der Datensätze sichern, um sie später wieder zu laden.</translation>
    </message>
    <message>
        <source>Create backup</source>
        <translation>Sicherung erstellen</translation>
    </message>
    <message>
        <source>Load backup</source>
        <translation>Sicherung laden</translation>
    </message>
    <message>
        <source>Run create backup.</source>
        <translation>Sicherung wird erstellt...</translation>
    </message>
    <message>
        <source>Run load backup.</source>
        <translation>Sicherung wird geladen...</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sicherung</translation>
    </message>
    <message>
        <source>backup empty</source>
        <translation>Keine Datensätze vorhanden.</translation>
    </message>
    <message>
        <source>Legal warning.</source>
        <translation>Dieses Programm ist weltweit urheberrechtlich geschützt. Das Kopieren oder Verbreiten, auch in Teilen, ohne Lizenz ist verboten und wird strafrechtlich verfolgt.</translation>
    </message>
    <message>
        <source>Try &quot;trevolan --help&quot;.</source>
        <translation>Siehe &quot;trevolan --help&quot;.</translation>
    </message>
    <message>
        <source>Keeps the navigation data of your flight-simulator add-ons up to date. Without options the window opens; with one of the commands below Trevolan runs without a window, over the same program folder, settings and logs.</source>
        <translation>Hält die Navigationsdaten Ihrer Flugsimulator-Add-ons aktuell. Ohne Optionen öffnet sich das Fenster; mit einem der folgenden Befehle läuft Trevolan ohne Fenster, mit demselben Programmordner, denselben Einstellungen und Protokollen.</translation>
    </message>
    <message>
        <source>List every product: category, data set, folders, installed and backup cycle, state and whether it is ticked.</source>
        <translation>Jedes Produkt auflisten: Kategorie, Datensatz, Ordner, installierter und gesicherter Zyklus, Zustand und ob es ausgewählt ist.</translation>
    </message>
    <message>
        <source>Ask the data server for the offered cycle and compare it with the ticked (or named) products.</source>
        <translation>Den Datenserver nach dem angebotenen Zyklus fragen und ihn mit den ausgewählten (oder genannten) Produkten vergleichen.</translation>
    </message>
    <message>
        <source>Download what is missing and install it into the ticked (or named) products that are not up to date.</source>
        <translation>Herunterladen, was fehlt, und es in die ausgewählten (oder genannten) Produkte installieren, die nicht aktuell sind.</translation>
    </message>
    <message>
        <source>Bring back the data the last install replaced, in the ticked (or named) products.</source>
        <translation>Die Daten zurückholen, die die letzte Installation ersetzt hat, in den ausgewählten (oder genannten) Produkten.</translation>
    </message>
    <message>
        <source>Delete the backup of the ticked (or named) products.</source>
        <translation>Die Sicherung der ausgewählten (oder genannten) Produkte löschen.</translation>
    </message>
    <message>
        <source>Print a report for the support: versions, folders, cycles, free space and the last entries of every log, without any secret.</source>
        <translation>Einen Bericht für den Support ausgeben: Versionen, Ordner, Zyklen, freier Speicher und die letzten Einträge jedes Protokolls, ohne jedes Geheimnis.</translation>
    </message>
    <message>
        <source>With --list or --check: JSON for scripts instead of a table.</source>
        <translation>Mit --list oder --check: JSON für Skripte statt einer Tabelle.</translation>
    </message>
    <message>
        <source>With --update, --reset or --remove-backup: tell what would be done, change nothing.</source>
        <translation>Mit --update, --reset oder --remove-backup: sagen, was getan würde, und nichts ändern.</translation>
    </message>
    <message>
        <source>With --update: keep no backup of the replaced files.</source>
        <translation>Mit --update: keine Sicherung der ersetzten Dateien anlegen.</translation>
    </message>
    <message>
        <source>With --update: acknowledge that the update overwrites the installed navigation data (needed unless acknowledged in the window).</source>
        <translation>Mit --update: bestätigen, dass das Update die installierten Navigationsdaten überschreibt (nötig, sofern es nicht im Fenster bestätigt wurde).</translation>
    </message>
    <message>
        <source>Work on the product NAME instead of the ticked ones; may be given more than once.</source>
        <translation>Mit dem Produkt PRODUKT statt mit den ausgewählten arbeiten; kann mehrfach angegeben werden.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>PRODUKT</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unerwartetes Argument: %1</translation>
    </message>
    <message>
        <source>Name one command: --list, --check, --update, --reset, --remove-backup or --diagnostics.</source>
        <translation>Nennen Sie einen Befehl: --list, --check, --update, --reset, --remove-backup oder --diagnostics.</translation>
    </message>
    <message>
        <source>Name only one command, not %1.</source>
        <translation>Nennen Sie nur einen Befehl, nicht %1.</translation>
    </message>
    <message>
        <source>--%1 does not go with this command.</source>
        <translation>--%1 passt nicht zu diesem Befehl.</translation>
    </message>
    <message>
        <source>done; --check: every ticked (or named) product is up to date</source>
        <translation>erledigt; --check: jedes ausgewählte (oder genannte) Produkt ist aktuell</translation>
    </message>
    <message>
        <source>--check: an update is offered</source>
        <translation>--check: ein Update wird angeboten</translation>
    </message>
    <message>
        <source>an error: the server not reached, no valid version list, a failed download or install, another Trevolan at work on the program folder</source>
        <translation>ein Fehler: der Server nicht erreicht, keine gültige Versionsliste, ein fehlgeschlagener Download oder eine fehlgeschlagene Installation, ein anderes Trevolan arbeitet am Programmordner</translation>
    </message>
    <message>
        <source>a usage error: an unknown option or product, a missing --accept-overwrite</source>
        <translation>ein Aufruffehler: eine unbekannte Option oder ein unbekanntes Produkt, ein fehlendes --accept-overwrite</translation>
    </message>
    <message>
        <source>stopped with Ctrl-C (143: SIGTERM, 129: SIGHUP)</source>
        <translation>mit Strg-C angehalten (143: SIGTERM, 129: SIGHUP)</translation>
    </message>
    <message>
        <source>Exit codes:</source>
        <translation>Rückgabewerte:</translation>
    </message>
    <message>
        <source>There is no product &quot;%1&quot;. &quot;trevolan --list&quot; names every product.</source>
        <translation>Es gibt kein Produkt &quot;%1&quot;. &quot;trevolan --list&quot; nennt jedes Produkt.</translation>
    </message>
    <message>
        <source>Asking the data server for its version list...</source>
        <translation>Der Datenserver wird nach seiner Versionsliste gefragt...</translation>
    </message>
    <message>
        <source>The data server&apos;s version list names no version.</source>
        <translation>Die Versionsliste des Datenservers nennt keine Version.</translation>
    </message>
    <message>
        <source>Stopping: the folder in progress is finished first...</source>
        <translation>Wird angehalten: der Ordner in Arbeit wird noch fertig bearbeitet...</translation>
    </message>
    <message>
        <source>Dry run: nothing is downloaded and no file is changed.</source>
        <translation>Probelauf: nichts wird heruntergeladen und keine Datei wird geändert.</translation>
    </message>
    <message>
        <source>together with %1</source>
        <translation>zusammen mit %1</translation>
    </message>
    <message>
        <source>Trevolan is already working on this program folder: process %1 (%2) on %3. Try again when it has ended.</source>
        <translation>Trevolan arbeitet bereits an diesem Programmordner: Prozess %1 (%2) auf %3. Versuchen Sie es erneut, wenn er beendet ist.</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Produkt</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Data set</source>
        <translation>Datensatz</translation>
    </message>
    <message>
        <source>Ticked</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installiert</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <translation>dd.MM.yyyy</translation>
    </message>
    <message>
        <source>valid until %1</source>
        <translation>gültig bis %1</translation>
    </message>
    <message>
        <source>valid from %1</source>
        <translation>gültig ab %1</translation>
    </message>
    <message>
        <source>expires in 1 day</source>
        <translation>läuft in 1 Tag ab</translation>
    </message>
    <message>
        <source>expires in %1 days</source>
        <translation>läuft in %1 Tagen ab</translation>
    </message>
    <message>
        <source>expired on %1</source>
        <translation>abgelaufen am %1</translation>
    </message>
    <message>
        <source>expired</source>
        <translation>abgelaufen</translation>
    </message>
    <message>
        <source>AIRAC %1: %2 to %3</source>
        <translation>AIRAC %1: %2 bis %3</translation>
    </message>
    <message>
        <source>effective %1</source>
        <translation>gilt ab %1</translation>
    </message>
    <message>
        <source>in force since %1</source>
        <translation>gültig seit %1</translation>
    </message>
    <message>
        <source>AIRAC cycle in force: %1 (%2 to %3)</source>
        <translation>Gültiger AIRAC-Zyklus: %1 (%2 bis %3)</translation>
    </message>
    <message>
        <source>next cycle: %1 from %2</source>
        <translation>nächster Zyklus: %1 ab %2</translation>
    </message>
    <message>
        <source>Validity</source>
        <translation>Gültigkeit</translation>
    </message>
    <message>
        <source>not resolved</source>
        <translation>nicht aufgelöst</translation>
    </message>
    <message>
        <source>product folder:</source>
        <translation>Produktordner:</translation>
    </message>
    <message>
        <source>install folder:</source>
        <translation>Installationsordner:</translation>
    </message>
    <message>
        <source>cycle info folder:</source>
        <translation>Zyklus-Info-Ordner:</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Tick products in the window or name them with --product.</source>
        <translation>Wählen Sie Produkte im Fenster aus oder nennen Sie sie mit --product.</translation>
    </message>
    <message>
        <source>Offered</source>
        <translation>Angeboten</translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>aktuell</translation>
    </message>
    <message>
        <source>update offered</source>
        <translation>Update angeboten</translation>
    </message>
    <message>
        <source>Acknowledge it with --accept-overwrite.</source>
        <translation>Bestätigen Sie dies mit --accept-overwrite.</translation>
    </message>
    <message>
        <source>Every product holds the offered cycle %1.</source>
        <translation>Jedes Produkt hat den angebotenen Zyklus %1.</translation>
    </message>
    <message>
        <source>The local store holds every archive of cycle %1.</source>
        <translation>Der lokale Speicher enthält jedes Archiv des Zyklus %1.</translation>
    </message>
    <message>
        <source>not downloaded</source>
        <translation>nicht heruntergeladen</translation>
    </message>
    <message>
        <source>The archive %1 cannot be read: %2</source>
        <translation>Das Archiv %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>files to write: %1, replaced: %2, backed up: %3, size: %4</source>
        <translation>zu schreibende Dateien: %1, ersetzt: %2, gesichert: %3, Größe: %4</translation>
    </message>
    <message>
        <source>would bring back cycle %1</source>
        <translation>würde den Zyklus %1 zurückholen</translation>
    </message>
    <message>
        <source>would delete the backup of cycle %1</source>
        <translation>würde die Sicherung des Zyklus %1 löschen</translation>
    </message>
    <message>
        <source>files kept: %1, size: %2</source>
        <translation>gesicherte Dateien: %1, Größe: %2</translation>
    </message>
    <message>
        <source>Copy diagnostics</source>
        <translation>Diagnose kopieren</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Speichern…</translation>
    </message>
    <message>
        <source>The diagnostics report is on the clipboard.</source>
        <translation>Der Diagnosebericht liegt in der Zwischenablage.</translation>
    </message>
    <message>
        <source>Save diagnostics</source>
        <translation>Diagnose speichern</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Textdateien</translation>
    </message>
    <message>
        <source>The diagnostics report could not be saved: %1</source>
        <translation>Der Diagnosebericht konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The diagnostics report is saved in %1.</source>
        <translation>Der Diagnosebericht ist in %1 gespeichert.</translation>
        <source>The server stopped answering</source>
        <translation>Der Server antwortet nicht mehr</translation>
    </message>
    <message>
        <source>The version list of the server is not valid.</source>
        <translation>Die Versionsliste des Servers ist ungültig.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>Proxy login</source>
        <translation>Proxy-Anmeldung</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a login.</source>
        <translation>Der Proxy %1 verlangt eine Anmeldung.</translation>
    </message>
    <message>
        <source>The proxy did not accept the login. Please try again.</source>
        <translation>Der Proxy hat die Anmeldung nicht angenommen. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message>
        <source>Trevolan</source>
        <translation>Trevolan</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>X-Plane 10</source>
        <translation>X-Plane 10</translation>
    </message>
    <message>
        <source>X-Plane 11</source>
        <translation>X-Plane 11</translation>
    </message>
    <message>
        <source>X-Plane 12</source>
        <translation>X-Plane 12</translation>
    </message>
    <message>
        <source>Find simulators</source>
        <translation>Simulatoren suchen</translation>
    </message>
    <message>
        <source>%1 found at %2</source>
        <translation>%1 gefunden in %2</translation>
    </message>
    <message>
        <source>Use this folder</source>
        <translation>Diesen Ordner verwenden</translation>
    </message>
    <message>
        <source>Installs listed by X-Plane&apos;s installer</source>
        <translation>Vom X-Plane-Installationsprogramm verzeichnete Installationen</translation>
    </message>
    <message>
        <source>No new X-Plane install found in %1.</source>
        <translation>Keine neue X-Plane-Installation in %1 gefunden.</translation>
    </message>
    <message>
        <source>Prepar3D v2</source>
        <translation>Prepar3D v2</translation>
    </message>
    <message>
        <source>Prepar3D v3</source>
        <translation>Prepar3D v3</translation>
    </message>
    <message>
        <source>Prepar3D v4</source>
        <translation>Prepar3D v4</translation>
    </message>
    <message>
        <source>FSX</source>
        <translation>FSX</translation>
    </message>
    <message>
        <source>FS2004</source>
        <translation>FS2004</translation>
    </message>
    <message>
        <source>Cycle:</source>
        <translation>Zyklus:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Trevolan Update</source>
        <translation>Trevolan-Update</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Run unzip.</source>
        <translation>Update wird entpackt...</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>not found new files</source>
        <translation>keine neuen Dateien gefunden</translation>
    </message>
    <message>
        <source>Dataset: </source>
        <translation>Datensatz: </translation>
    </message>
    <message>
        <source>Email</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>Zurücksetzen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Reset success</source>
        <translation>Zurücksetzen erfolgreich</translation>
    </message>
    <message>
        <source>Run RemoveBackup.</source>
        <translation>Sicherung wird gelöscht...</translation>
    </message>
    <message>
        <source>Trevolan Update-Manager</source>
        <translation>Trevolan-Update-Manager</translation>
    </message>
    <message>
        <source>AddOn-Dataset Update-Manager</source>
        <translation>Update-Manager für Add-on-Daten</translation>
    </message>
    <message>
        <source>The code signature of this bundle is not valid:</source>
        <translation>Die Code-Signatur dieses Pakets ist ungültig:</translation>
    </message>
    <message>
        <source>The updater could not be started:</source>
        <translation>Das Update-Programm konnte nicht gestartet werden:</translation>
    </message>
    <message>
        <source>Download success file:</source>
        <translation>Download erfolgreich, Datei:</translation>
    </message>
    <message>
        <source>Failed download file:</source>
        <translation>Download fehlgeschlagen, Datei:</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Email address for the new-version notification:</source>
        <translation>E-Mail-Adresse für die Benachrichtigung über neue Versionen:</translation>
    </message>
    <message>
        <source>Please enter a valid e-mail address (name@example.com).</source>
        <translation>Bitte geben Sie eine gültige E-Mail-Adresse ein (name@beispiel.de).</translation>
    </message>
    <message>
        <source>No email address stored.</source>
        <translation>Keine E-Mail-Adresse gespeichert.</translation>
    </message>
    <message>
        <source>no backup folder could be made, the file was not replaced</source>
        <translation>kein Sicherungsordner ließ sich anlegen, die Datei wurde nicht ersetzt</translation>
    </message>
    <message>
        <source>a symbolic link, not entered</source>
        <translation>ein symbolischer Link, nicht betreten</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>eine Datei dieses Namens ist im Weg</translation>
    </message>
    <message>
        <source>a folder of that name is in the way</source>
        <translation>ein Ordner dieses Namens ist im Weg</translation>
    </message>
    <message>
        <source>the target already exists</source>
        <translation>das Ziel ist schon vorhanden</translation>
    </message>
    <message>
        <source>the name is not valid UTF-8</source>
        <translation>der Name ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>the archive cannot be opened</source>
        <translation>das Archiv lässt sich nicht öffnen</translation>
    </message>
    <message>
        <source>the file is not a zip archive</source>
        <translation>die Datei ist kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>the archive password is wrong</source>
        <translation>das Archivpasswort ist falsch</translation>
    </message>
    <message>
        <source>the archive is damaged</source>
        <translation>das Archiv ist beschädigt</translation>
    </message>
    <message>
        <source>the entry holds more than its declared size</source>
        <translation>der Eintrag enthält mehr als seine angegebene Größe</translation>
    </message>
    <message>
        <source>the entry is packed in a way that cannot be read</source>
        <translation>der Eintrag ist auf eine Art gepackt, die sich nicht lesen lässt</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>the name is an absolute path</source>
        <translation>der Name ist ein absoluter Pfad</translation>
    </message>
    <message>
        <source>the name climbs out of the folder</source>
        <translation>der Name führt aus dem Ordner heraus</translation>
    </message>
    <message>
        <source>the name holds a control character</source>
        <translation>der Name enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>der Name ist leer</translation>
    </message>
    <message>
        <source>the archive holds this name twice</source>
        <translation>das Archiv enthält diesen Namen zweimal</translation>
    </message>
    <message>
        <source>the archive holds a file and a folder of this name</source>
        <translation>das Archiv enthält eine Datei und einen Ordner dieses Namens</translation>
    </message>
    <message>
        <source>the entry is a symbolic link</source>
        <translation>der Eintrag ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>the link points outside the folder</source>
        <translation>der Link zeigt aus dem Ordner heraus</translation>
    </message>
    <message>
        <source>the file&apos;s permissions cannot be set</source>
        <translation>die Zugriffsrechte der Datei lassen sich nicht setzen</translation>
    </message>
    <message>
        <source>the install was interrupted</source>
        <translation>die Installation wurde unterbrochen</translation>
    </message>
    <message>
        <source>a symbolic link, not followed</source>
        <translation>ein symbolischer Link, nicht verfolgt</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>kein Ordner</translation>
    </message>
    <message>
        <source>a protected folder is never deleted</source>
        <translation>ein geschützter Ordner wird nie gelöscht</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>needs %1, %2 free on %3</source>
        <translation>benötigt %1, %2 frei auf %3</translation>
    </message>
    <message>
        <source>Your settings file could not be read completely. It is kept as %1; a new one is written when the program closes.</source>
        <translation>Ihre Einstellungsdatei konnte nicht vollständig gelesen werden. Sie wird als %1 aufbewahrt; beim Beenden des Programms wird eine neue geschrieben.</translation>
    </message>
    <message>
        <source>Your settings file could not be read completely, and no copy of it could be made. It is left as it is, and changes are not saved.</source>
        <translation>Ihre Einstellungsdatei konnte nicht vollständig gelesen werden, und es ließ sich keine Kopie davon anlegen. Sie bleibt, wie sie ist, und Änderungen werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Checking the signature…</source>
        <translation>Die Signatur wird geprüft…</translation>
    </message>
    <message>
        <source>The program update was refused: it holds a link that points outside its bundle.</source>
        <translation>Das Programm-Update wurde abgelehnt: Es enthält eine Verknüpfung, die aus seinem Paket hinausweist.</translation>
    </message>
</context>
</TS>
