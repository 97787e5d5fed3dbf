// Sends one message with the generated SmtpMail and reports the result and the retry threads.
//
// java SendDriver FROM TO HOST RETRY_MINUTES SUBJECT BODY_FILE
// Prints "SENT true|false" and "RETRY_THREADS n" (live threads named SmtpMail); exits 0 when
// sent, 1 when not, 2 on bad arguments. The body file is read as UTF-8.
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

public class SendDriver {
    public static void main(String[] args) throws Exception {
        if (args.length != 6) {
            System.err.println("usage: SendDriver FROM TO HOST RETRY_MINUTES SUBJECT BODY_FILE");
            System.exit(2);
        }
        String body = new String(Files.readAllBytes(Paths.get(args[5])), StandardCharsets.UTF_8);
        SmtpMail mail = new SmtpMail(args[0], args[1], args[2], true, Integer.parseInt(args[3]));
        boolean sent = mail.Send(args[4], body);
        System.out.println("SENT " + sent);
        System.out.println("RETRY_THREADS " + CountThreads("SmtpMail"));
        System.out.flush();
        System.exit(sent ? 0 : 1);
    }

    static int CountThreads(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.isAlive() && thread.getName().equals(name)) {
                count++;
            }
        }
        return count;
    }
}
