// Fills in the generated Mailer_Dialog without showing it, presses Send and prints the result.
//
// java MailerSendDriver MAIL_FROM USER_NAME PRODUCT MESSAGE
// Prints "RESULT <stResult>" and "MESSAGE_LEFT <text left in the message area>"; needs a display.
import java.awt.Frame;

public class MailerSendDriver {
    public static void main(String[] args) {
        if (args.length != 4) {
            System.err.println("usage: MailerSendDriver MAIL_FROM USER_NAME PRODUCT MESSAGE");
            System.exit(2);
        }
        Mailer_Dialog dialog = new Mailer_Dialog(new Frame());
        dialog.tfMailFrom.setText(args[0]);
        dialog.tfUserName.setText(args[1]);
        dialog.Field_0.setText(args[2]);
        dialog.t.setText(args[3]);
        dialog.DoAction();
        System.out.println("RESULT " + dialog.stResult);
        System.out.println("MESSAGE_LEFT " + dialog.t.getText());
        System.out.flush();
        // A failed send leaves a retry thread behind; it must not keep the driver alive.
        System.exit(0);
    }
}
