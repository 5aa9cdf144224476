<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>TrevolanMainWindow</name>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>All</source>
        <translation>All</translation>
    </message>
    <message>
        <source>About Trevolan</source>
        <translation>About Trevolan</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Path:</translation>
    </message>
    <message>
        <source>Category-Properties</source>
        <translation>Category-Properties</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>ready for download.</source>
        <translation>ready for download.</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Install ready.</source>
        <translation>Installation completed.</translation>
    </message>
    <message>
        <source>Reset ready.</source>
        <translation>Reset completed.</translation>
    </message>
    <message>
        <source>RemoveBackup ready.</source>
        <translation>Remove backup files completed.</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>There are no new updates available.</source>
        <translation>There are no new updates available.</translation>
    </message>
    <message>
        <source>Download failed!</source>
        <translation>Download failed!</translation>
    </message>
    <message>
        <source>downloaded.</source>
        <translation>downloaded.</translation>
    </message>
    <message>
        <source>Download failed.</source>
        <translation>Download failed.</translation>
    </message>
    <message>
        <source>Failed to connect to Kestrova-Server.</source>
        <translation>Failed to connect to Kestrova-Server.</translation>
    </message>
    <message>
        <source>Run download.</source>
        <translation>Run download...</translation>
    </message>
    <message>
        <source>Run reset.</source>
        <translation>Run reset...</translation>
    </message>
    <message>
        <source>Run install.</source>
        <translation>Run install...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Installation-File not found.</source>
        <translation>Installation-File not found.</translation>
    </message>
    <message>
        <source>Dataset-Filter</source>
        <translation>Dataset-Filter</translation>
    </message>
    <message>
        <source>Dataset:</source>
        <translation>Dataset:</translation>
    </message>
    <message>
        <source>The Product-Select-List ist empty.</source>
        <translation>The product selection list is empty.</translation>
    </message>
    <message>
        <source>Please select products for update.</source>
        <translation>Please select products for update.</translation>
    </message>
    <message>
        <source>Please select products for remove backup.</source>
        <translation>Please select products for remove backup.</translation>
    </message>
    <message>
        <source>Please select products for reset.</source>
        <translation>Please select products for reset.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Attention:</source>
        <translation>Attention:</translation>
    </message>
    <message>
        <source>Overwritten Navdata-Files.</source>
        <translation>The installation of the update will overwrite the existing navigation data. A safety copy will be made before the update is installed. By clicking on "Reset" you can restore the backup data.</translation>
    </message>
    <message>
        <source>OverwriteAccept</source>
        <translation>I have taken notice of the warning.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Product-Dataset Reset</source>
        <translation>Reset datasets</translation>
    </message>
    <message>
        <source>Product-Dataset Update</source>
        <translation>Update datasets</translation>
    </message>
    <message>
        <source>auto update</source>
        <translation>auto update</translation>
    </message>
    <message>
        <source>run updater manually</source>
        <translation>Run updater manually</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Datasets was found:</source>
        <translation>Data sets found:</translation>
    </message>
    <message>
        <source>Install failed</source>
        <translation>Install failed</translation>
    </message>
    <message>
        <source>Install success</source>
        <translation>Install success</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Download success</source>
        <translation>Download success</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>not found</translation>
    </message>
    <message>
        <source>select</source>
        <translation>select</translation>
    </message>
    <message>
        <source>installed</source>
        <translation>installed</translation>
    </message>
    <message>
        <source>backup</source>
        <translation>backup</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Restore Trevolan default settings</source>
        <translation>Restore Trevolan default settings</translation>
    </message>
    <message>
        <source>Reset Navdata-Files.</source>
        <translation>By resetting the data, the cycle backup data of the selected products will be restored. The last installed cycle version will be overwritten during this process. If no cycle backup data for a selected product is found, the installed data will not be overwritten and will remain valid.</translation>
    </message>
    <message>
        <source>Run update now</source>
        <translation>Run update now</translation>
    </message>
    <message>
        <source>create cycle backup data</source>
        <translation>Create cycle backup data</translation>
    </message>
    <message>
        <source>If you have a problem with Trevolan please read the manual</source>
        <translation>If you have a problem with Trevolan please read the manual.</translation>
    </message>
    <message>
        <source>Open manual</source>
        <translation>Open manual</translation>
    </message>
    <message>
        <source>LGPL-licensed components</source>
        <translation>LGPL-licensed components</translation>
    </message>
    <message>
        <source>The program includes the following components:</source>
        <translation>The program includes the following components:</translation>
    </message>
    <message>
        <source>End User License Agreement</source>
        <translation>End User License Agreement</translation>
    </message>
    <message>
        <source>Or visit our</source>
        <translation>Or visit our Support Forum</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Commands</source>
        <translation>Commands</translation>
    </message>
    <message>
        <source>remove backup files</source>
        <translation>Remove backup files</translation>
    </message>
    <message>
        <source>Email notification when a new version will be available</source>
        <translation>Email notification when new version is available</translation>
    </message>
    <message>
        <source>Show Product-Select-List</source>
        <translation>Show product list</translation>
    </message>
    <message>
        <source>Hide Product-Select-List</source>
        <translation>Hide product list</translation>
    </message>
    <message>
        <source>Product-Dataset RemoveBackup</source>
        <translation>Remove backup cycle files</translation>
    </message>
    <message>
        <source>RemoveBackup</source>
        <translation>Remove backup</translation>
    </message>
    <message>
        <source>Remove backup success</source>
        <translation>Remove backup success</translation>
    </message>
    <message>
        <source>Remove backup failed</source>
        <translation>Remove backup failed</translation>
    </message>
    <message>
        <source>for</source>
        <translation>for</translation>
    </message>
    <message>
        <source>RemoveBackup Navdata-Files.</source>
        <translation>When you delete the backup files your cycle backup is removed completely.</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Login / Logout</source>
        <translation>Login / Logout</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>successful</source>
        <translation>successful</translation>
    </message>
    <message>
        <source>Create backup info.</source>
        <translation>When uninstalling Trevolan, the entire content of the Trevolan folder is deleted. You can save your local copy of the data sets in order to load them at a later time.</translation>
    </message>
    <message>
        <source>Create backup</source>
        <translation>Create backup</translation>
    </message>
    <message>
        <source>Load backup</source>
        <translation>Load backup</translation>
    </message>
    <message>
        <source>Run create backup.</source>
        <translation>Run create backup...</translation>
    </message>
    <message>
        <source>Run load backup.</source>
        <translation>Run load backup...</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>backup empty</source>
        <translation>No datasets available.</translation>
    </message>
    <message>
        <source>Legal warning.</source>
        <translation>This program is protected by copyright world-wide. Copying or distributing it, in whole or in part, without a licence is forbidden and will be prosecuted.</translation>
    </message>
    <message>
        <source>Try &quot;trevolan --help&quot;.</source>
        <translation>Try &quot;trevolan --help&quot;.</translation>
    </message>
    <message>
        <source>Keeps the navigation data of your flight-simulator add-ons up to date. Without options the window opens; with one of the commands below Trevolan runs without a window, over the same program folder, settings and logs.</source>
        <translation>Keeps the navigation data of your flight-simulator add-ons up to date. Without options the window opens; with one of the commands below Trevolan runs without a window, over the same program folder, settings and logs.</translation>
    </message>
    <message>
        <source>List every product: category, data set, folders, installed and backup cycle, state and whether it is ticked.</source>
        <translation>List every product: category, data set, folders, installed and backup cycle, state and whether it is ticked.</translation>
    </message>
    <message>
        <source>Ask the data server for the offered cycle and compare it with the ticked (or named) products.</source>
        <translation>Ask the data server for the offered cycle and compare it with the ticked (or named) products.</translation>
    </message>
    <message>
        <source>Download what is missing and install it into the ticked (or named) products that are not up to date.</source>
        <translation>Download what is missing and install it into the ticked (or named) products that are not up to date.</translation>
    </message>
    <message>
        <source>Bring back the data the last install replaced, in the ticked (or named) products.</source>
        <translation>Bring back the data the last install replaced, in the ticked (or named) products.</translation>
    </message>
    <message>
        <source>Delete the backup of the ticked (or named) products.</source>
        <translation>Delete the backup of the ticked (or named) products.</translation>
    </message>
    <message>
        <source>Print a report for the support: versions, folders, cycles, free space and the last entries of every log, without any secret.</source>
        <translation>Print a report for the support: versions, folders, cycles, free space and the last entries of every log, without any secret.</translation>
    </message>
    <message>
        <source>With --list or --check: JSON for scripts instead of a table.</source>
        <translation>With --list or --check: JSON for scripts instead of a table.</translation>
    </message>
    <message>
        <source>With --update, --reset or --remove-backup: tell what would be done, change nothing.</source>
        <translation>With --update, --reset or --remove-backup: tell what would be done, change nothing.</translation>
    </message>
    <message>
        <source>With --update: keep no backup of the replaced files.</source>
        <translation>With --update: keep no backup of the replaced files.</translation>
    </message>
    <message>
        <source>With --update: acknowledge that the update overwrites the installed navigation data (needed unless acknowledged in the window).</source>
        <translation>With --update: acknowledge that the update overwrites the installed navigation data (needed unless acknowledged in the window).</translation>
    </message>
    <message>
        <source>Work on the product NAME instead of the ticked ones; may be given more than once.</source>
        <translation>Work on the product NAME instead of the ticked ones; may be given more than once.</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Name one command: --list, --check, --update, --reset, --remove-backup or --diagnostics.</source>
        <translation>Name one command: --list, --check, --update, --reset, --remove-backup or --diagnostics.</translation>
    </message>
    <message>
        <source>Name only one command, not %1.</source>
        <translation>Name only one command, not %1.</translation>
    </message>
    <message>
        <source>--%1 does not go with this command.</source>
        <translation>--%1 does not go with this command.</translation>
    </message>
    <message>
        <source>done; --check: every ticked (or named) product is up to date</source>
        <translation>done; --check: every ticked (or named) product is up to date</translation>
    </message>
    <message>
        <source>--check: an update is offered</source>
        <translation>--check: an update is offered</translation>
    </message>
    <message>
        <source>an error: the server not reached, no valid version list, a failed download or install, another Trevolan at work on the program folder</source>
        <translation>an error: the server not reached, no valid version list, a failed download or install, another Trevolan at work on the program folder</translation>
    </message>
    <message>
        <source>a usage error: an unknown option or product, a missing --accept-overwrite</source>
        <translation>a usage error: an unknown option or product, a missing --accept-overwrite</translation>
    </message>
    <message>
        <source>stopped with Ctrl-C (143: SIGTERM, 129: SIGHUP)</source>
        <translation>stopped with Ctrl-C (143: SIGTERM, 129: SIGHUP)</translation>
    </message>
    <message>
        <source>Exit codes:</source>
        <translation>Exit codes:</translation>
    </message>
    <message>
        <source>There is no product &quot;%1&quot;. &quot;trevolan --list&quot; names every product.</source>
        <translation>There is no product &quot;%1&quot;. &quot;trevolan --list&quot; names every product.</translation>
    </message>
    <message>
        <source>Asking the data server for its version list...</source>
        <translation>Asking the data server for its version list...</translation>
    </message>
    <message>
        <source>The data server&apos;s version list names no version.</source>
        <translation>The data server&apos;s version list names no version.</translation>
    </message>
    <message>
        <source>Stopping: the folder in progress is finished first...</source>
        <translation>Stopping: the folder in progress is finished first...</translation>
    </message>
    <message>
        <source>Dry run: nothing is downloaded and no file is changed.</source>
        <translation>Dry run: nothing is downloaded and no file is changed.</translation>
    </message>
    <message>
        <source>together with %1</source>
        <translation>together with %1</translation>
    </message>
    <message>
        <source>Trevolan is already working on this program folder: process %1 (%2) on %3. Try again when it has ended.</source>
        <translation>Trevolan is already working on this program folder: process %1 (%2) on %3. Try again when it has ended.</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Data set</source>
        <translation>Data set</translation>
    </message>
    <message>
        <source>Ticked</source>
        <translation>Ticked</translation>
    </message>
    <message>
        <source>Installed</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>d MMM yyyy</source>
        <translation>d MMM yyyy</translation>
    </message>
    <message>
        <source>valid until %1</source>
        <translation>valid until %1</translation>
    </message>
    <message>
        <source>valid from %1</source>
        <translation>valid from %1</translation>
    </message>
    <message>
        <source>expires in 1 day</source>
        <translation>expires in 1 day</translation>
    </message>
    <message>
        <source>expires in %1 days</source>
        <translation>expires in %1 days</translation>
    </message>
    <message>
        <source>expired on %1</source>
        <translation>expired on %1</translation>
    </message>
    <message>
        <source>expired</source>
        <translation>expired</translation>
    </message>
    <message>
        <source>AIRAC %1: %2 to %3</source>
        <translation>AIRAC %1: %2 to %3</translation>
    </message>
    <message>
        <source>effective %1</source>
        <translation>effective %1</translation>
    </message>
    <message>
        <source>in force since %1</source>
        <translation>in force since %1</translation>
    </message>
    <message>
        <source>AIRAC cycle in force: %1 (%2 to %3)</source>
        <translation>AIRAC cycle in force: %1 (%2 to %3)</translation>
    </message>
    <message>
        <source>next cycle: %1 from %2</source>
        <translation>next cycle: %1 from %2</translation>
    </message>
    <message>
        <source>Validity</source>
        <translation>Validity</translation>
    </message>
    <message>
        <source>not resolved</source>
        <translation>not resolved</translation>
    </message>
    <message>
        <source>product folder:</source>
        <translation>product folder:</translation>
    </message>
    <message>
        <source>install folder:</source>
        <translation>install folder:</translation>
    </message>
    <message>
        <source>cycle info folder:</source>
        <translation>cycle info folder:</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Tick products in the window or name them with --product.</source>
        <translation>Tick products in the window or name them with --product.</translation>
    </message>
    <message>
        <source>Offered</source>
        <translation>Offered</translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>up to date</translation>
    </message>
    <message>
        <source>update offered</source>
        <translation>update offered</translation>
    </message>
    <message>
        <source>Acknowledge it with --accept-overwrite.</source>
        <translation>Acknowledge it with --accept-overwrite.</translation>
    </message>
    <message>
        <source>Every product holds the offered cycle %1.</source>
        <translation>Every product holds the offered cycle %1.</translation>
    </message>
    <message>
        <source>The local store holds every archive of cycle %1.</source>
        <translation>The local store holds every archive of cycle %1.</translation>
    </message>
    <message>
        <source>not downloaded</source>
        <translation>not downloaded</translation>
    </message>
    <message>
        <source>The archive %1 cannot be read: %2</source>
        <translation>The archive %1 cannot be read: %2</translation>
    </message>
    <message>
        <source>files to write: %1, replaced: %2, backed up: %3, size: %4</source>
        <translation>files to write: %1, replaced: %2, backed up: %3, size: %4</translation>
    </message>
    <message>
        <source>would bring back cycle %1</source>
        <translation>would bring back cycle %1</translation>
    </message>
    <message>
        <source>would delete the backup of cycle %1</source>
        <translation>would delete the backup of cycle %1</translation>
    </message>
    <message>
        <source>files kept: %1, size: %2</source>
        <translation>files kept: %1, size: %2</translation>
    </message>
    <message>
        <source>Copy diagnostics</source>
        <translation>Copy diagnostics</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>The diagnostics report is on the clipboard.</source>
        <translation>The diagnostics report is on the clipboard.</translation>
    </message>
    <message>
        <source>Save diagnostics</source>
        <translation>Save diagnostics</translation>
    </message>
    <message>
        <source>Text files</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>The diagnostics report could not be saved: %1</source>
        <translation>The diagnostics report could not be saved: %1</translation>
    </message>
    <message>
        <source>The diagnostics report is saved in %1.</source>
        <translation>The diagnostics report is saved in %1.</translation>
        <source>The server stopped answering</source>
        <translation>The server stopped answering</translation>
    </message>
    <message>
        <source>The version list of the server is not valid.</source>
        <translation>The version list of the server is not valid.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>Proxy login</source>
        <translation>Proxy login</translation>
    </message>
    <message>
        <source>The proxy %1 asks for a login.</source>
        <translation>The proxy %1 asks for a login.</translation>
    </message>
    <message>
        <source>The proxy did not accept the login. Please try again.</source>
        <translation>The proxy did not accept the login. Please try again.</translation>
    </message>
    <message>
        <source>User name:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>Password:</translation>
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
        <translation>Find simulators</translation>
    </message>
    <message>
        <source>%1 found at %2</source>
        <translation>%1 found at %2</translation>
    </message>
    <message>
        <source>Use this folder</source>
        <translation>Use this folder</translation>
    </message>
    <message>
        <source>Installs listed by X-Plane&apos;s installer</source>
        <translation>Installs listed by X-Plane&apos;s installer</translation>
    </message>
    <message>
        <source>No new X-Plane install found in %1.</source>
        <translation>No new X-Plane install found in %1.</translation>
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
        <translation>Cycle:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>Open Directory</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Trevolan Update</source>
        <translation>Trevolan Update</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Run unzip.</source>
        <translation>Unpacking the update...</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>not found new files</source>
        <translation>not found new files</translation>
    </message>
    <message>
        <source>Dataset: </source>
        <translation>Dataset: </translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Reset failed</source>
        <translation>Reset failed</translation>
    </message>
    <message>
        <source>Reset success</source>
        <translation>Reset success</translation>
    </message>
    <message>
        <source>Run RemoveBackup.</source>
        <translation>Run RemoveBackup.</translation>
    </message>
    <message>
        <source>Trevolan Update-Manager</source>
        <translation>Trevolan Update-Manager</translation>
    </message>
    <message>
        <source>AddOn-Dataset Update-Manager</source>
        <translation>AddOn-Dataset Update-Manager</translation>
    </message>
    <message>
        <source>The code signature of this bundle is not valid:</source>
        <translation>The code signature of this bundle is not valid:</translation>
    </message>
    <message>
        <source>The updater could not be started:</source>
        <translation>The updater could not be started:</translation>
    </message>
    <message>
        <source>Download success file:</source>
        <translation>Download success file:</translation>
    </message>
    <message>
        <source>Failed download file:</source>
        <translation>Failed download file:</translation>
    </message>
    <message>
        <source>Email address</source>
        <translation>Email address</translation>
    </message>
    <message>
        <source>Email address for the new-version notification:</source>
        <translation>Email address for the new-version notification:</translation>
    </message>
    <message>
        <source>Please enter a valid e-mail address (name@example.com).</source>
        <translation>Please enter a valid e-mail address (name@example.com).</translation>
    </message>
    <message>
        <source>No email address stored.</source>
        <translation>No email address stored.</translation>
    </message>
    <message>
        <source>no backup folder could be made, the file was not replaced</source>
        <translation>no backup folder could be made, the file was not replaced</translation>
    </message>
    <message>
        <source>a symbolic link, not entered</source>
        <translation>a symbolic link, not entered</translation>
    </message>
    <message>
        <source>a file of that name is in the way</source>
        <translation>a file of that name is in the way</translation>
    </message>
    <message>
        <source>a folder of that name is in the way</source>
        <translation>a folder of that name is in the way</translation>
    </message>
    <message>
        <source>the target already exists</source>
        <translation>the target already exists</translation>
    </message>
    <message>
        <source>the name is not valid UTF-8</source>
        <translation>the name is not valid UTF-8</translation>
    </message>
    <message>
        <source>the archive cannot be opened</source>
        <translation>the archive cannot be opened</translation>
    </message>
    <message>
        <source>the file is not a zip archive</source>
        <translation>the file is not a zip archive</translation>
    </message>
    <message>
        <source>the archive password is wrong</source>
        <translation>the archive password is wrong</translation>
    </message>
    <message>
        <source>the archive is damaged</source>
        <translation>the archive is damaged</translation>
    </message>
    <message>
        <source>the entry holds more than its declared size</source>
        <translation>the entry holds more than its declared size</translation>
    </message>
    <message>
        <source>the entry is packed in a way that cannot be read</source>
        <translation>the entry is packed in a way that cannot be read</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>the name is an absolute path</source>
        <translation>the name is an absolute path</translation>
    </message>
    <message>
        <source>the name climbs out of the folder</source>
        <translation>the name climbs out of the folder</translation>
    </message>
    <message>
        <source>the name holds a control character</source>
        <translation>the name holds a control character</translation>
    </message>
    <message>
        <source>the name is empty</source>
        <translation>the name is empty</translation>
    </message>
    <message>
        <source>the archive holds this name twice</source>
        <translation>the archive holds this name twice</translation>
    </message>
    <message>
        <source>the archive holds a file and a folder of this name</source>
        <translation>the archive holds a file and a folder of this name</translation>
    </message>
    <message>
        <source>the entry is a symbolic link</source>
        <translation>the entry is a symbolic link</translation>
    </message>
    <message>
        <source>the link points outside the folder</source>
        <translation>the link points outside the folder</translation>
    </message>
    <message>
        <source>the file&apos;s permissions cannot be set</source>
        <translation>the file&apos;s permissions cannot be set</translation>
    </message>
    <message>
        <source>the install was interrupted</source>
        <translation>the install was interrupted</translation>
    </message>
    <message>
        <source>a symbolic link, not followed</source>
        <translation>a symbolic link, not followed</translation>
    </message>
    <message>
        <source>not a folder</source>
        <translation>not a folder</translation>
    </message>
    <message>
        <source>a protected folder is never deleted</source>
        <translation>a protected folder is never deleted</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>needs %1, %2 free on %3</source>
        <translation>needs %1, %2 free on %3</translation>
    </message>
    <message>
        <source>Your settings file could not be read completely. It is kept as %1; a new one is written when the program closes.</source>
        <translation>Your settings file could not be read completely. It is kept as %1; a new one is written when the program closes.</translation>
    </message>
    <message>
        <source>Your settings file could not be read completely, and no copy of it could be made. It is left as it is, and changes are not saved.</source>
        <translation>Your settings file could not be read completely, and no copy of it could be made. It is left as it is, and changes are not saved.</translation>
    </message>
    <message>
        <source>Checking the signature…</source>
        <translation>Checking the signature…</translation>
    </message>
    <message>
        <source>The program update was refused: it holds a link that points outside its bundle.</source>
        <translation>The program update was refused: it holds a link that points outside its bundle.</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>Cycle V. %1 R. %2 ( Local )</source>
        <translation>Cycle V. %1 R. %2 ( Local )</translation>
    </message>
    <message>
        <source>Cycle V. %1 R. %2 ( Kestrova-Server )</source>
        <translation>Cycle V. %1 R. %2 ( Kestrova-Server )</translation>
    </message>
    <message>
        <source>not found backup for %1</source>
        <translation>no backup found for %1</translation>
    </message>
    <message>
        <source>Create backup successful</source>
        <translation>Backup created.</translation>
    </message>
    <message>
        <source>Create backup failed</source>
        <translation>The backup could not be created.</translation>
    </message>
    <message>
        <source>Load backup successful</source>
        <translation>Backup loaded.</translation>
    </message>
    <message>
        <source>Load backup failed</source>
        <translation>The backup could not be loaded.</translation>
    </message>
    <message>
        <source>%1 runs on Windows only</source>
        <translation>%1 runs on Windows only</translation>
    </message>
    <message>
        <source>The selected products are up to date.</source>
        <translation>The selected products are up to date.</translation>
    </message>
</context>
</TS>
