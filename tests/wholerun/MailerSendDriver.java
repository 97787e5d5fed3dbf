// Fills in the generated Mailer_Dialog without showing it, presses Send and prints the result.
//
// java MailerSendDriver MAIL_FROM USER_NAME PRODUCT MESSAGE
// Prints "RESULT <stResult>" and "MESSAGE_LEFT <text left in the message area>"; needs a display.
import java.awt.Event;
import java.awt.Frame;

public class MailerSendDriver {
    // The owner: keeps the result that the dialog posts when its send thread ends.
    static class ResultFrame extends Frame {
        String stResult;

        public synchronized boolean postEvent(Event evt) {
            stResult = String.valueOf(evt.arg);
            notifyAll();
            return true;
        }

        synchronized String AwaitResult(long msDeadline) throws InterruptedException {
            long end = System.currentTimeMillis() + msDeadline;
            while (stResult == null && System.currentTimeMillis() < end) {
                wait(Math.max(1, end - System.currentTimeMillis()));
            }
            return stResult;
        }
    }

    public static void main(String[] args) throws InterruptedException {
        if (args.length != 4) {
            System.err.println("usage: MailerSendDriver MAIL_FROM USER_NAME PRODUCT MESSAGE");
            System.exit(2);
        }
        ResultFrame frame = new ResultFrame();
        Mailer_Dialog dialog = new Mailer_Dialog(frame);
        dialog.tfMailFrom.setText(args[0]);
        dialog.tfUserName.setText(args[1]);
        dialog.Field_0.setText(args[2]);
        dialog.t.setText(args[3]);
        dialog.DoAction();
        System.out.println("RESULT " + frame.AwaitResult(60000));
        System.out.println("MESSAGE_LEFT " + dialog.t.getText());
        System.out.flush();
        // A failed send leaves a retry thread behind, or shows the dialog again; neither may keep
        // the driver alive.
        System.exit(0);
    }
}
