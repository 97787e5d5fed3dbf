// Sends one message with the generated SmtpMail and reports the result and the sender's threads.
//
// java SendDriver FIELDS_FILE RETRY_MINUTES [null-subject] [null-body] [deny-properties] [then-run]
//                 [then-hold]
// FIELDS_FILE holds, in UTF-8 and separated by NUL characters: sender, recipient, host, subject
// and body. Prints "SENT true|false", when not sent "WHY <FailureText>", then "RETRY_THREADS n"
// (live threads named SmtpMail) and "OTHER_THREADS n" (other live threads whose name starts
// with SmtpMail); exits 0 when sent, 1 when not, 2 on bad arguments. deny-properties installs a
// security manager that forbids reading the sender's properties (run with
// -Djava.security.manager=allow). then-run runs the retry loop on the main thread once Send has
// failed (with 0 minutes it does not sleep) and prints "RUN_ENDED true" when the loop ends.
// then-hold keeps the program running after Send until standard input ends.
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.security.Permission;
import java.util.Arrays;
import java.util.List;
import java.util.PropertyPermission;

public class SendDriver {
    public static void main(String[] args) throws Exception {
        if (args.length < 2) {
            System.err.println("usage: SendDriver FIELDS_FILE RETRY_MINUTES [null-subject] [null-body] [deny-properties] [then-run] [then-hold]");
            System.exit(2);
        }
        String[] fields = new String(Files.readAllBytes(Paths.get(args[0])), StandardCharsets.UTF_8).split("\0", -1);
        if (fields.length != 5) {
            System.err.println("SendDriver: the fields file must hold 5 fields, not " + fields.length);
            System.exit(2);
        }
        List<String> options = Arrays.asList(args).subList(2, args.length);
        String subject = options.contains("null-subject") ? null : fields[3];
        String body = options.contains("null-body") ? null : fields[4];
        if (options.contains("deny-properties")) {
            System.setSecurityManager(new SecurityManager() {
                @Override
                public void checkPermission(Permission permission) {
                    if (permission instanceof PropertyPermission && permission.getName().startsWith("proxySmtp")) {
                        throw new SecurityException("no " + permission.getName());
                    }
                }
            });
        }
        SmtpMail mail = new SmtpMail(fields[0], fields[1], fields[2], true, Integer.parseInt(args[1]));
        boolean sent = mail.Send(subject, body);
        System.out.println("SENT " + sent);
        if (!sent) {
            System.out.println("WHY " + mail.FailureText());
        }
        System.out.flush();
        if (options.contains("then-hold")) {
            System.in.readAllBytes();
        }
        if (!sent && options.contains("then-run")) {
            mail.run();
            System.out.println("RUN_ENDED true");
        }
        int retry = 0;
        int other = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (!thread.isAlive() || !thread.getName().startsWith("SmtpMail")) {
                continue;
            }
            if (thread.getName().equals("SmtpMail")) {
                retry++;
            } else {
                other++;
            }
        }
        System.out.println("RETRY_THREADS " + retry);
        System.out.println("OTHER_THREADS " + other);
        System.out.flush();
        System.exit(sent ? 0 : 1);
    }
}
